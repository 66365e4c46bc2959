#include "app/Encoding.h"
#include "app/Texto.h"

#include <gtest/gtest.h>

namespace quorvel::testes {
namespace {

using namespace app;

// Only a character Windows-1252 lacks becomes '?': the ones after it are written as they are,
// a character outside the basic plane is one '?', and every byte comes back as it went.
TEST(Cp1252, OnlyTheForeignCharacterBecomesAQuestionMark) {
    const struct {
        QString texto;
        QByteArray bytes;
        bool ok;
    } casos[] = {
        {QStringLiteral("Conceição €"), QByteArray("Concei\xe7\xe3o \x80"), true},
        {QString::fromUtf8("\xc5\x91x"), QByteArray("?x"), false},                 // ő
        {QString::fromUtf8("a\xf0\x9f\x98\x80" "b"), QByteArray("a?b"), false},   // an emoji
        {QString::fromUtf8("\xe2\x80\x9cSá\xe2\x80\x9d \xd0\x96 fim"), QByteArray("\x93S\xe1\x94 ? fim"), false},
        {QString(QChar(0xD800)) + QStringLiteral("z"), QByteArray("?z"), false}, // a lone surrogate
    };
    for (const auto& c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(para_cp1252(c.texto, &ok), c.bytes) << c.texto.toStdString();
        EXPECT_EQ(ok, c.ok) << c.texto.toStdString();
    }
    QByteArray todos;
    for (int b = 0; b < 256; ++b)
        todos.append(static_cast<char>(b));
    EXPECT_EQ(para_cp1252(de_cp1252(todos)), todos);
    // The UTF-8 form bulk writes bind is the same text, appended to what is there.
    std::string utf8 = "x";
    acrescenta_utf8_de_cp1252(utf8, todos);
    EXPECT_EQ(QString::fromStdString(utf8), QStringLiteral("x") + de_cp1252(todos));
}

} // namespace
} // namespace quorvel::testes
