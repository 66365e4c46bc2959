/*
 * Tests le_csv, which decodes the bytes as UTF-8 (with or without a BOM) or else as Windows-1252,
 * then splits semicolon-separated fields with quoting. It matches the header to the declared
 * columns despite case and blanks, and returns each record's fields in declared order with its
 * starting line number, together with the refused lines and their messages. campo_csv writes a
 * single field, and the round-trip test reads what it wrote back through le_csv. The helpers below
 * turn results into strings so that whole lists compare at once.
 */
#include "app/Csv.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::testes {
namespace {

using namespace app;

// codigo and nome must be named by the header, morada may be.
const std::vector<ColunaCsv> colunas = {
    {QStringLiteral("codigo"), true},
    {QStringLiteral("nome"), true},
    {QStringLiteral("morada"), false},
};

// A record or a refusal as "line: fields|..." / "line: message", for comparing lists at once.
QStringList registos(const LeituraCsv& l) {
    QStringList r;
    for (const RegistoCsv& x : l.registos)
        r << QString::number(x.linha) + QStringLiteral(": ") + x.campos.join(u'|');
    return r;
}

QStringList recusadas(const LeituraCsv& l) {
    QStringList r;
    for (const LinhaRecusada& x : l.recusadas)
        r << QString::number(x.linha) + QStringLiteral(": ") + x.mensagem;
    return r;
}

// Each case lists the records it keeps and the lines it refuses; SCOPED_TRACE names the failing
// case.
TEST(Csv, ReadsRecordsAndRefusesLines) {
    struct Caso {
        const char* caso;
        QByteArray bytes;
        QStringList registos;
        QStringList recusadas;
    };
    const auto u = [](const char* t) { return QString::fromUtf8(t); };
    // Line numbers count physical lines, including blank ones and breaks inside quotes, and
    // records report the line they start on. An optional column left out of the header reads as an
    // empty field. A byte that neither encoding accepts refuses the whole file, naming that byte's
    // line. A quote left open keeps the earlier records and refuses from the line where it opened.
    // Blanks before an opening quote are dropped, text after the closing quote is kept, and a
    // quote inside an unquoted value is literal.
    const std::vector<Caso> casos = {
        {"UTF-8 with BOM, CR LF",
         "\xEF\xBB\xBF"
         "codigo;nome;morada\r\nA1;Jo\xC3\xA3o;Rua\r\n",
         {u("2: A1|João|Rua")},
         {}},
        {"UTF-8 without BOM, LF, no line end at the end",
         "codigo;nome\nA1;Jo\xC3\xA3o\nA2;Ana",
         {u("2: A1|João|"), u("3: A2|Ana|")},
         {}},
        {"Windows-1252",
         "codigo;nome\r\nA1;Fran\xE7"
         "a \x80\r\n",
         {u("2: A1|França €|")},
         {}},
        {"a byte Windows-1252 leaves unassigned refuses the file",
         "codigo;nome\r\nA1;\"x\r\ny\"\r\nA2;y\x8D\r\n",
         {},
         {u("4: o byte 0x8D não é UTF-8 nem Windows-1252.")}},
        {"... counted in CR-only lines",
         "codigo;nome\rA1;x\rA2;\x81\r",
         {},
         {u("3: o byte 0x81 não é UTF-8 nem Windows-1252.")}},
        {"quoted ';' and doubled quotes",
         "codigo;nome\r\n\"A;1\";\"D'Almeida \"\"Lda\"\"\"\r\n",
         {u("2: A;1|D'Almeida \"Lda\"|")},
         {}},
        {"blanks before an opening quote, text after the closing one, a quote inside a value",
         "codigo;nome;morada\r\nA1;  \"Um;\" x;5\" e 6\"\r\n",
         {u("2: A1|Um; x|5\" e 6\"")},
         {}},
        {"line breaks inside quotes belong to the field and count as lines",
         "codigo;nome;morada\r\nA1;Um;\"Rua 1\r\nAndar 2\"\r\nA2;Dois;\"x\ny\"\r\nA3;Tres;z\r\n",
         {u("2: A1|Um|Rua 1\r\nAndar 2"), u("4: A2|Dois|x\ny"), u("6: A3|Tres|z")},
         {}},
        {"CR-only file",
         "codigo;nome;morada\rA1;Um;Rua\rA2;Dois;\"a\rb\"\rA3;Tres;c\r",
         {u("2: A1|Um|Rua"), u("3: A2|Dois|a\rb"), u("5: A3|Tres|c")},
         {}},
        {"more or fewer fields than the header",
         "codigo;nome\r\nA1;Um;x\r\nA2\r\nA3;Tres\r\n",
         {u("4: A3|Tres|")},
         {u("2: a linha tem 3 campos e o cabeçalho 2."), u("3: a linha tem 1 campos e o cabeçalho 2.")}},
        {"a quote left open at the end of the file",
         "codigo;nome\r\nA1;Um\r\nA2;\"Dois\r\nA3;Tres\r\n",
         {u("2: A1|Um|")},
         {u("3: aspas por fechar.")}},
        {"header in another case and order, names with blanks",
         "NOME; Codigo \r\nUm;A1\r\n",
         {u("2: A1|Um|")},
         {}},
        {"unknown column", "codigo;nome;xpto\r\nA1;Um;x\r\n", {}, {u("1: coluna desconhecida: xpto.")}},
        {"missing column", "codigo;morada\r\nA1;Rua\r\n", {}, {u("1: falta a coluna nome.")}},
        {"repeated column", "codigo;nome;Codigo\r\n", {}, {u("1: coluna repetida: Codigo.")}},
        {"header with a quote left open", "codigo;\"nome\r\nA1;Um\r\n", {}, {u("1: aspas por fechar.")}},
        {"blank lines are skipped and counted",
         "codigo;nome\r\n\r\nA1;Um\r\n \t \r\n\r\nA2;Dois\r\n\r\n",
         {u("3: A1|Um|"), u("6: A2|Dois|")},
         {}},
        {"a line of empty quotes is not blank",
         "codigo;nome\r\n\"\"\r\n",
         {},
         {u("2: a linha tem 1 campos e o cabeçalho 2.")}},
        {"empty file", "", {}, {u("1: falta o cabeçalho com os nomes das colunas.")}},
        {"blank header", "\r\nA1;Um\r\n", {}, {u("1: falta o cabeçalho com os nomes das colunas.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const LeituraCsv l = le_csv(c.bytes, colunas);
        EXPECT_EQ(registos(l), c.registos);
        EXPECT_EQ(recusadas(l), c.recusadas);
    }
}

// The columns in the header's order, for checks made in the file's order and to tell an
// optional column left out from an empty one.
TEST(Csv, HeaderOrder) {
    // For each header position, ordem gives the index of the declared column found there:
    // "nome;codigo" yields {1, 0}; a header that is refused yields an empty list.
    EXPECT_EQ(le_csv("nome;codigo\r\nUm;A1\r\n", colunas).ordem, (std::vector<qsizetype>{1, 0}));
    EXPECT_EQ(le_csv("morada;NOME;codigo\r\n;Um;A1\r\n", colunas).ordem, (std::vector<qsizetype>{2, 1, 0}));
    EXPECT_TRUE(le_csv("codigo;xpto\r\n", colunas).ordem.empty());
}

// Whatever a value holds, the field written for it reads back as the same value.
TEST(Csv, WrittenFieldsReadBackUnchanged) {
    // The values cover the separator, doubled quotes, each kind of line break, a blank before a
    // quote and an empty string.
    const QStringList valores = {
        QStringLiteral("a;b"),     QStringLiteral("D'Almeida \"Lda\""), QStringLiteral("Rua 1\r\nAndar"),
        QStringLiteral("x\ny\rz"), QStringLiteral(" \"meio"),           QString()};
    for (const QString& v : valores) {
        SCOPED_TRACE(v.toStdString());
        // A one-record file: the header, then a fixed code and the value under test as its nome
        // field.
        const QString linha = QStringLiteral("codigo;nome\r\n") + campo_csv(QStringLiteral("A1")) + u';' +
                              campo_csv(v) + QStringLiteral("\r\n");
        const LeituraCsv l = le_csv(linha.toUtf8(), colunas);
        ASSERT_EQ(l.registos.size(), 1u);
        // Index 1 is nome in the declared order, whatever the quoting did to the raw text.
        EXPECT_EQ(l.registos[0].campos[1], v);
    }
}

} // namespace
} // namespace quorvel::testes
