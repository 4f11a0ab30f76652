#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Evaluates the formula texts an operator types: arithmetic with "+ - * / \ ^ %" and
// parentheses (Calcular), and on top of it variables, assignments "name=value" separated by ":",
// functions with parameters and the built-in "@" functions (Formula).
//
// Calcular works by rewriting the text: the operations of the tighter operators are wrapped in
// parentheses, each parenthesis group is replaced by its value, and the flat rest is evaluated
// from left to right in decimal arithmetic. Numbers may be typed with either decimal separator;
// results are written with the separator of the current locale. Text that is not arithmetic is
// never an error; the errors of the arithmetic itself (overflow, "\" by a divisor that rounds to
// 0, "^" of a negative base with a fractional exponent) raise ProgramError.
class cFormulas {
public:
    cFormulas();
    ~cFormulas();

    QString MTrim(const QString& sVar, const QString& NoEval) const;
    QString AsignarVariables(const QString& v, const QString& NoEval);
    // String2: symbols separated by single blanks. Position (from 1) of the first symbol found at
    // or after Start, which is written to sSimb; 0 (sSimb unchanged) when there is none.
    std::int32_t MultInStr(const QString& String1, const QString& String2, QString& sSimb, std::int32_t Start = 1) const;
    std::int32_t IsVariable(const QString& sName) const;
    std::int32_t IsFunction(const QString& sName) const;
    QString FunctionVal(const QString& sName);
    QString VariableVal(const QString& sName) const;
    void NewFunction(const QString& sName, const QString& sParams, const QString& sFormula);
    void NewVariable(const QString& sName, const QString& sValue);
    QString ParseFormula(const QString& sF);
    QString Calcular(const QString& sFormula);
    // Last position (from 1) at or before n where `sought` begins; 0 when none.
    std::int32_t RInStr(std::int32_t n, const QString& text, const QString& sought) const;
    std::int32_t RInStr(const QString& text, const QString& sought) const;
    QString ConvDecimal(const QString& strNum, QString& sDecimal, QString& sDecimalNo) const;
    // One line per entry in table order: "name = formula | parameters", "name = value". A string
    // list receives them with append; any list with addItem(QString) (a list control) with addItem.
    void ShowFunctions(QStringList& aList) const { aList += functionLines(); }
    void ShowVariables(QStringList& aList) const { aList += variableLines(); }
    template <class ListControl> void ShowFunctions(ListControl& aList) const
    {
        for (const QString& line : functionLines())
            aList.addItem(line);
    }
    template <class ListControl> void ShowVariables(ListControl& aList) const
    {
        for (const QString& line : variableLines())
            aList.addItem(line);
    }
    QString Formula(const QString& sExpresion);
    bool IsFuncOrVar(const QString& sName) const;
    QString FunctionParams(const QString& sName) const;
    QString FunctionFormula(const QString& sName) const;
    QString ConvertirParametros(const QString& sFunFormula, const QString& sVar, QString& sF);
    bool MultipleStr2InStr1(const QString& Str1, const QString& Str2) const;
    bool NotacionCientifica() const { return m_notacionCientifica; }
    void NotacionCientifica(bool NewValue) { m_notacionCientifica = NewValue; }
    bool IsFunVB(const QString& sName) const;
    QString Dec2Bin(std::int32_t n, std::int32_t nCifras = 16) const;
    std::int32_t Bin2Dec(const QString& sDec) const;

    // Set after a built-in whose result must stay text (a hexadecimal number, for instance).
    bool ResultadoTexto() const { return bResultadoTexto; }

    // Bounds that keep self-referring names (a=b:b=a, a function calling itself) from running
    // away: names nested deeper than this, or more expansions than this in one evaluation, are
    // left in the text as they are.
    static constexpr int MaxNameDepth = 64;
    static constexpr int MaxExpansions = 2000;

private:
    struct tVariable {
        QString sName;
        QString sValue;
    };
    struct tFuncion {
        QString sName;
        QString sParams;
        QString sFormula;
    };

    QString ExtraeToken(QString& formula, QString& separator) const;
    void ExtraeNumero(QString& formula, QString& number) const;
    QString ExtraeParentesis(QString& formula) const;

    void groupOperators(QString& f) const;
    void resolveParentheses(QString& f);
    QString applyOperator(QChar op, bool hasOperator, const QString& left, const QString& right) const;
    QString applyOneArgument(const QString& name, const QString& value) const;
    QStringList functionLines() const;
    QStringList variableLines() const;

    std::int32_t nFuncionesFijas = 0;
    bool bResultadoTexto = false;
    bool m_notacionCientifica = true;
    QString sOperadores;
    QString sSeparadores;
    std::vector<tVariable> aVariables; // element 0 is never used
    std::vector<tFuncion> aFunciones;  // element 0 is never used
    QStringList m_tokenSeparators;     // sOperadores, sSeparadores and the quotation mark
    int m_depth = 0;
    int m_expansions = 0;
};
