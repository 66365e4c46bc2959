/*
 * Tests how bank order files are named. gera_nome_ficheiro returns the lowest unused name of the
 * current day's series in a folder, and incContadorFich steps a single name to the next counter. A
 * small group of functions maps each order kind to its extension and folder and back: extensao_de,
 * pasta_recomendada and tipo_do_ficheiro. A name is a yymmdd prefix of the current day, then a
 * counter of at least two digits, then the extension. The day follows app::estado().agora_fixo,
 * which one test moves across midnight. Each case builds its folder contents before asking for a
 * name, and mesma_pasta is checked against differently spelt paths to one folder.
 */
#include "support/Fixture.h"

#include "app/Estado.h"
#include "orders/NomesFicheiro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quorvel;
using namespace quorvel::orders;
using quorvel::testes::QuorvelTest;

namespace {

// The fixture's clock stands at 10 December 2026: today's series is 261210nn.
class OrderFileNames : public QuorvelTest {
protected:
    // Supplier orders' folder in the fixture's tree, ending in a separator so a bare file name can
    // be appended to it.
    QString pasta() const { return app("TRANSFER/FORNECED/"); }
    // The content is irrelevant: only the presence of the name in the folder counts.
    void cria(const QString& nome) { escreve(pasta() + nome, "x"); }
};

// One folder scenario: the names present before the call and the name the call must return.
struct CasoPasta {
    const char* descricao;
    QStringList presentes;
    const char* esperado;
};

// The counter is the lowest free number, not one past the highest. With 01 and 03 present, 02
// comes back. It grows past two digits without padding, so after all of 01 to 99 the next name is
// 261210100.for.
TEST_F(OrderFileNames, FirstFreeNameOfTheDay) {
    // All 99 two-digit names of the day, built with nome_ordem, so the 100 case sees the two-digit
    // series completely full.
    QStringList cem;
    for (int n = 1; n <= 99; ++n)
        cem << nome_ordem(QDate(2026, 12, 10), n, QStringLiteral(".for"));
    const CasoPasta casos[] = {
        {"empty folder", {}, "26121001.for"},
        {"after the last", {QStringLiteral("26121001.for"), QStringLiteral("26121002.for")}, "26121003.for"},
        {"first gap filled",
         {QStringLiteral("26121001.for"), QStringLiteral("26121003.for")},
         "26121002.for"},
        {"100 after 99", cem, "261210100.for"},
        {"101 after 100", cem + QStringList{QStringLiteral("261210100.for")}, "261210101.for"},
        {"other days and kinds do not count",
         {QStringLiteral("26120901.for"), QStringLiteral("26121001.sal"), QStringLiteral("25121001.for")},
         "26121001.for"},
    };
    for (const CasoPasta& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Each case starts from an empty folder, so files made by an earlier case never occupy a
        // number in the next one.
        QDir(pasta()).removeRecursively();
        QDir().mkpath(pasta());
        for (const QString& n : c.presentes)
            cria(n);
        // Only names with today's prefix and the requested extension occupy a number. Other days,
        // other years and other extensions are ignored.
        EXPECT_EQ(gera_nome_ficheiro(pasta(), QStringLiteral(".for")), QString::fromLatin1(c.esperado));
        // The folder's trailing separator is optional.
        EXPECT_EQ(gera_nome_ficheiro(app("TRANSFER/FORNECED"), QStringLiteral(".for")),
                  QString::fromLatin1(c.esperado));
    }
}

// The day is read at each call. One second before midnight the series continues from the files
// present. At midnight it restarts at 01, including across a change of year.
TEST_F(OrderFileNames, SeriesRestartsAtMidnightWhateverTheProcessingDate) {
    app::estado().agora_fixo = QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59));
    const QString antes = gera_nome_ficheiro(pasta(), QStringLiteral(".sal"));
    EXPECT_EQ(antes, QStringLiteral("26121001.sal"));
    // Creating the returned name is what moves the next call on to 02; gera_nome_ficheiro itself
    // creates nothing.
    cria(antes);
    EXPECT_EQ(gera_nome_ficheiro(pasta(), QStringLiteral(".sal")), QStringLiteral("26121002.sal"));
    app::estado().agora_fixo = QDateTime(QDate(2026, 12, 11), QTime(0, 0, 0));
    EXPECT_EQ(gera_nome_ficheiro(pasta(), QStringLiteral(".sal")), QStringLiteral("26121101.sal"));
    app::estado().agora_fixo = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1));
    EXPECT_EQ(gera_nome_ficheiro(pasta(), QStringLiteral(".sal")), QStringLiteral("27010101.sal"));
}

// A symbolic link whose target does not exist still occupies its name, so the check looks at the
// link itself rather than at what it points to.
TEST_F(OrderFileNames, DanglingLinkHoldsItsName) {
    ASSERT_TRUE(
        QFile::link(pasta() + QStringLiteral("desaparecido"), pasta() + QStringLiteral("26121001.cob")));
    EXPECT_EQ(gera_nome_ficheiro(pasta(), QStringLiteral(".cob")), QStringLiteral("26121002.cob"));
}

struct CasoSeguinte {
    const char* nome;
    const char* esperado;
};

// incContadorFich works from the name alone, without reading any folder. A name with today's
// prefix gets its counter raised by one, even from 00. Any other prefix, including a name too
// short to hold one, yields today's first name with the same extension. A name with no dot, or an
// empty one, yields an empty string.
TEST_F(OrderFileNames, NextNameInTheSeries) {
    const CasoSeguinte casos[] = {
        {"26121007.for", "26121008.for"},
        {"26121009.sal", "26121010.sal"},
        {"26121099.cob", "261210100.cob"},
        {"261210100.cob", "261210101.cob"},
        {"26121000.ean", "26121001.ean"},
        // An earlier day, month or year, or a name that is no date, starts today's series.
        {"04030507.for", "26121001.for"},
        {"26120907.for", "26121001.for"},
        {"26111007.for", "26121001.for"},
        {"25121007.for", "26121001.for"},
        {"ab.for", "26121001.for"},
        {".for", "26121001.for"},
        // Everything after the first dot is the extension.
        {"26121004.for.bak", "26121005.for.bak"},
        {"26121004.", "26121005."},
        {"semponto", ""},
        {"", ""},
    };
    for (const CasoSeguinte& c : casos) {
        SCOPED_TRACE(c.nome);
        // The extension, taken from the first dot onward, is carried over unchanged.
        EXPECT_EQ(incContadorFich(QString::fromLatin1(c.nome)), QString::fromLatin1(c.esperado));
    }
    // None of these names may write to the log; if one does, the last log line is shown in the
    // failure.
    EXPECT_TRUE(linhas_log().isEmpty()) << ultimo_de(linhas_log()).toStdString();
}

// A counter that is not a plain non-negative number gives an empty name and exactly one log line
// naming the function and error 13. This covers letters, a missing counter, a sign, a space and a
// value too long to parse.
TEST_F(OrderFileNames, UnreadableCounterGivesEmptyNameAndLogs) {
    for (const char* nome :
         {"261210ab.for", "261210.for", "261210-1.for", "261210 7.for", "2612109999999999999999.for"}) {
        SCOPED_TRACE(nome);
        const qsizetype antes = linhas_log().size();
        EXPECT_EQ(incContadorFich(QString::fromLatin1(nome)), QString());
        const QStringList log = linhas_log();
        // Exactly one new log line per failing call, measured against the count taken just before
        // it.
        ASSERT_EQ(log.size(), antes + 1);
        EXPECT_TRUE(ultimo_de(log).startsWith(QStringLiteral("Function incContadorFich( Erro nr.13 - ")))
            << ultimo_de(log).toStdString();
    }
}

// For each kind, its extension, its recommended folder and the kind read back from a file with
// that extension must all agree.
TEST_F(OrderFileNames, KindsTheirExtensionsAndFolders) {
    const struct {
        TipoOrdem tipo;
        const char* extensao;
        const char* pasta;
    } tipos[] = {
        {TipoOrdem::Fornecedores, ".for", "TRANSFER/FORNECED"},
        {TipoOrdem::Salarios, ".sal", "TRANSFER/SALARIOS"},
        {TipoOrdem::Cobrancas, ".cob", "TRANSFER/COBRANCA"},
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.extensao);
        EXPECT_EQ(extensao_de(t.tipo), QString::fromLatin1(t.extensao));
        // The recommended folder is returned with a trailing separator.
        EXPECT_EQ(pasta_recomendada(t.tipo), app(t.pasta) + u'/');
        // The working tree made at start holds every recommended folder.
        EXPECT_TRUE(QFileInfo(pasta_recomendada(t.tipo)).isDir());
        EXPECT_EQ(tipo_do_ficheiro(QStringLiteral("/x/26121001") + extensao_de(t.tipo)), t.tipo);
    }
}

// tipo_do_ficheiro decides from the final file name only, and ignores letter case. When several
// known extensions appear, the first match in the test order wins. An unknown extension yields no
// kind.
TEST_F(OrderFileNames, KindOfAnExistingFile) {
    const struct {
        const char* caminho;
        std::optional<TipoOrdem> tipo;
    } casos[] = {
        {"/home/ana/26121001.COB", TipoOrdem::Cobrancas},
        {"C:\\Quorvel\\TRANSFER\\SALARIOS\\26121001.sal", TipoOrdem::Salarios},
        // Tested in the order .cob, .for, .sal.
        {"/x/26121001.sal.for.cob", TipoOrdem::Cobrancas},
        {"/x/26121001.sal.for", TipoOrdem::Fornecedores},
        // A folder's name says nothing of the file in it.
        {"/home/ana/dados.cobranca/26121001.for", TipoOrdem::Fornecedores},
        {"/home/ana/pagamentos.for/RECEBIDO.txt", std::nullopt},
        {"/x/26121001.ean", std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        EXPECT_EQ(tipo_do_ficheiro(QString::fromLatin1(c.caminho)), c.tipo);
    }
}

// mesma_pasta compares where paths lead. A trailing separator, a `..` step and a symbolic link all
// reach the same folder. A different letter case is treated as a separate folder.
TEST_F(OrderFileNames, SameFolderDespiteSpelling) {
    const QString p = app("TRANSFER/FORNECED");
    EXPECT_TRUE(mesma_pasta(p, p + u'/'));
    EXPECT_TRUE(mesma_pasta(p, app("TRANSFER/../TRANSFER/FORNECED")));
    ASSERT_TRUE(QFile::link(p, app("atalho")));
    EXPECT_TRUE(mesma_pasta(p, app("atalho")));
    // Letter case makes another folder here.
    QDir().mkpath(app("TRANSFER/forneced"));
    EXPECT_FALSE(mesma_pasta(p, app("TRANSFER/forneced")));
    EXPECT_FALSE(mesma_pasta(p, app("TRANSFER/SALARIOS")));
}

} // namespace
