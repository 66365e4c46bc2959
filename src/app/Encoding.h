#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string>

namespace quorvel::app {

// Bank files and the delivered tables are single-byte Windows-1252 text. These are the
// only places where their bytes become text and back.
// The character of one byte; the five bytes Windows-1252 leaves unassigned keep their code.
char16_t caracter_cp1252(unsigned char byte);
QString de_cp1252(QByteArrayView bytes);
// Appends the same characters as UTF-8 (bulk database work binds text in that form).
void acrescenta_utf8_de_cp1252(std::string& destino, QByteArrayView bytes);
// Characters outside Windows-1252 become '?'; ok (when given) tells whether any did.
QByteArray para_cp1252(const QString& texto, bool* ok = nullptr);

// Configuration files: UTF-8 when they are valid UTF-8, otherwise Windows-1252.
QString decodifica_texto(const QByteArray& bytes);

} // namespace quorvel::app
