// The workbook writer is opened when the first workbook is written, not when the program starts:
// it brings the TLS library's cryptography, one of the largest libraries a start would load, for
// an export most sessions never make. The entry points the export calls are defined here and
// forward to the library's own.
#include <xlsxwriter.h>

#include "BibliotecaBajoDemanda.h"

#define LXW_REAL(nombre) FUNCION_REAL("libxlsxwriter.so.4", nombre)

extern "C" {

// Without the library no workbook is made, and the export says it could not write the file.
lxw_workbook* workbook_new_opt(const char* filename, lxw_workbook_options* options)
{
    LXW_REAL(workbook_new_opt);
    return real ? real(filename, options) : nullptr;
}

// The calls below come only with a workbook the library made.
lxw_error workbook_close(lxw_workbook* workbook)
{
    LXW_REAL(workbook_close);
    return real(workbook);
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname)
{
    LXW_REAL(workbook_add_worksheet);
    return real(workbook, sheetname);
}

lxw_format* workbook_add_format(lxw_workbook* workbook)
{
    LXW_REAL(workbook_add_format);
    return real(workbook);
}

lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number,
                                 lxw_format* format)
{
    LXW_REAL(worksheet_write_number);
    return real(worksheet, row, col, number, format);
}

lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format)
{
    LXW_REAL(worksheet_write_string);
    return real(worksheet, row, col, string, format);
}

lxw_error worksheet_write_datetime(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                   lxw_datetime* datetime, lxw_format* format)
{
    LXW_REAL(worksheet_write_datetime);
    return real(worksheet, row, col, datetime, format);
}

lxw_error worksheet_write_blank(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format)
{
    LXW_REAL(worksheet_write_blank);
    return real(worksheet, row, col, format);
}

lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col, double width,
                               lxw_format* format)
{
    LXW_REAL(worksheet_set_column);
    return real(worksheet, first_col, last_col, width, format);
}

void worksheet_freeze_panes(lxw_worksheet* worksheet, lxw_row_t first_row, lxw_col_t first_col)
{
    LXW_REAL(worksheet_freeze_panes);
    real(worksheet, first_row, first_col);
}

void format_set_pattern(lxw_format* format, uint8_t index)
{
    LXW_REAL(format_set_pattern);
    real(format, index);
}

void format_set_num_format(lxw_format* format, const char* num_format)
{
    LXW_REAL(format_set_num_format);
    real(format, num_format);
}

void format_set_font_size(lxw_format* format, double size)
{
    LXW_REAL(format_set_font_size);
    real(format, size);
}

void format_set_font_color(lxw_format* format, lxw_color_t color)
{
    LXW_REAL(format_set_font_color);
    real(format, color);
}

void format_set_border(lxw_format* format, uint8_t style)
{
    LXW_REAL(format_set_border);
    real(format, style);
}

void format_set_bold(lxw_format* format)
{
    LXW_REAL(format_set_bold);
    real(format);
}

void format_set_bg_color(lxw_format* format, lxw_color_t color)
{
    LXW_REAL(format_set_bg_color);
    real(format, color);
}

} // extern "C"
