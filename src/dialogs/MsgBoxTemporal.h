#pragma once

#include <QString>

// The operator notice with a picture by message-box style (16 critical, 64 information,
// 32 question, 48 exclamation, anything else the default picture) that closes by itself after
// SegundosEspera seconds (0: it stays until the operator accepts it). Returns when it has closed.
void MsgBoxTemporal(const QString& TextoAviso, int EstiloAviso, const QString& TituloAviso, int SegundosEspera);
// Which picture of FrmMsgBox a style shows (0..4).
int IndiceImagenAviso(int EstiloAviso);
