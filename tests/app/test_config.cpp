/*
 * Tests how configuration is read and kept. LeConfig reads the application's CONFIG.INI into the
 * global estado(). GetPathAplication and getPathBaseDados choose their directories from an
 * environment variable, then a system settings file, then a per-user working tree made by
 * prepara_arvore_trabalho. Other tests cover the network codes, the BANCOS.INI reader and the
 * user's settings file. The QuorvelTest fixture provides the temporary root, the app() and bd()
 * paths and the read and write helpers. Because estado() is shared, a test re-reads the
 * configuration or calls reinicia_estado before it checks values.
 */
#include "support/Fixture.h"

#include "app/Config.h"
#include "app/Estado.h"
#include "app/Log.h"

#include <QDir>
#include <QFile>

using namespace quorvel;
using quorvel::testes::QuorvelTest;

namespace {

class Config : public QuorvelTest {};

// With the fixture's CONFIG.INI, the database directory ends with '/', each database name is
// appended to it, and no user is configured.
TEST_F(Config, LeConfigReadsPathsAndKeys) {
    const auto& e = app::estado();
    EXPECT_EQ(e.path_aplicacao, app());
    EXPECT_EQ(e.path_base_dados, bd() + u'/');
    EXPECT_EQ(e.base_dados_terminal, bd() + QStringLiteral("/terminal.mdb"));
    EXPECT_EQ(e.base_dados_report, bd() + QStringLiteral("/report.mdb"));
    EXPECT_EQ(e.utilizador, QString());
    EXPECT_FALSE(e.endereco_ardenet.isEmpty());
}

// Section and key names match despite case and surrounding blanks, values are trimmed and lose
// enclosing quotes, and a 300-character password is cut to 254. A key in another section is not
// read, so the report path is only the directory.
TEST_F(Config, MissingKeysReadEmptyAndLongValuesAreCut) {
    escreve(app("CONFIG.INI"), "[base dados access]\r\n  nomet =  outra.db \r\nUtilizador=\"clara\"\r\n"
                               "Password=" + QByteArray(300, 'x') + "\r\n[Outra]\r\nNomeR=nao.db\r\n");
    app::LeConfig();
    const auto& e = app::estado();
    EXPECT_EQ(e.base_dados_terminal, bd() + QStringLiteral("/outra.db"));
    EXPECT_EQ(e.base_dados_report, bd() + u'/'); // NomeR belongs to another section
    EXPECT_EQ(e.utilizador, QStringLiteral("clara"));
    EXPECT_EQ(e.password.size(), 254);
    EXPECT_EQ(e.endereco_ardenet, QString());
}

// Without CONFIG.INI, every key reads empty, so the terminal database path is just the database
// directory with its slash.
TEST_F(Config, MissingConfigFileReadsEmpty) {
    QFile::remove(app("CONFIG.INI"));
    app::LeConfig();
    EXPECT_EQ(app::estado().base_dados_terminal, bd() + u'/');
    EXPECT_EQ(app::estado().servidor, QString());
}

// The order of sources is QUORVEL_HOME, then the system settings file, then the working tree. If
// the variable is set but empty or names a missing directory, the result is empty and the later
// sources are not tried. A trailing slash is removed, so app() + '/' yields app().
TEST_F(Config, ApplicationDirectorySources) {
    // An empty or missing configured directory is "not defined".
    qputenv("QUORVEL_HOME", "");
    EXPECT_EQ(app::GetPathAplication(), QString());
    qputenv("QUORVEL_HOME", (app() + QStringLiteral("/nao-existe")).toUtf8());
    EXPECT_EQ(app::GetPathAplication(), QString());
    qputenv("QUORVEL_HOME", (app() + u'/').toUtf8());
    EXPECT_EQ(app::GetPathAplication(), app());

    // Without the variable: the system settings file decides.
    qunsetenv("QUORVEL_HOME");
    // Without the variable, [App Paths] Path in the system file decides, and [Instalacao] DBPATH
    // gives the database directory with a slash added; an empty Path reads as undefined.
    const QString sistema = app::ficheiro_config_sistema();
    escreve(sistema, "[App Paths]\nPath=" + app().toUtf8() + "\n[Instalacao]\nDBPATH=/tmp/outra-bd\n");
    EXPECT_EQ(app::GetPathAplication(), app());
    qunsetenv("QUORVEL_DBPATH");
    EXPECT_EQ(app::getPathBaseDados(), QStringLiteral("/tmp/outra-bd/"));
    escreve(sistema, "[App Paths]\nPath=\n");
    EXPECT_EQ(app::GetPathAplication(), QString());

    // Neither: the per-user working tree, made from the delivered data.
    QFile::remove(sistema);
    // Only when the system file is gone is the tree under the fixture root at share/Quorvel made,
    // together with its working folders.
    const QString arvore = app::GetPathAplication();
    EXPECT_EQ(arvore, m_raiz->path() + QStringLiteral("/share/Quorvel"));
    for (const char* f : {"CONFIG.INI", "BANCOS.INI", "BMP/VRZWALL1.GIF", "LOG", "TMP", "TRANSFER/FORNECED",
                          "TRANSFER/COBRANCA", "TRANSFER/SALARIOS"})
        EXPECT_TRUE(QFileInfo::exists(arvore + u'/' + QLatin1String(f))) << f;
    // getPathBaseDados builds "BD/" under path_aplicacao, so that field is set by hand to the tree
    // just made.
    app::estado().path_aplicacao = arvore;
    EXPECT_EQ(app::getPathBaseDados(), arvore + QStringLiteral("/BD/"));
}

// A second preparation restores the deleted BANCOS.INI but keeps the CONFIG.INI the user edited.
TEST_F(Config, WorkingTreeKeepsWhatTheUserChanged) {
    const QString arvore = m_raiz->path() + QStringLiteral("/arvore");
    ASSERT_TRUE(app::prepara_arvore_trabalho(arvore, QStringLiteral(QUORVEL_SOURCE_DATA)));
    escreve(arvore + QStringLiteral("/CONFIG.INI"), "[ARDENET]\nNormal=meu\n");
    QFile::remove(arvore + QStringLiteral("/BANCOS.INI"));
    ASSERT_TRUE(app::prepara_arvore_trabalho(arvore, QStringLiteral(QUORVEL_SOURCE_DATA)));
    EXPECT_EQ(le(arvore + QStringLiteral("/CONFIG.INI")), QByteArray("[ARDENET]\nNormal=meu\n"));
    EXPECT_TRUE(QFileInfo::exists(arvore + QStringLiteral("/BANCOS.INI")));
}

// A regular file stands where a directory is needed, so the tree cannot be made and false is
// returned.
TEST_F(Config, WorkingTreeThatCannotBeCreated) {
    escreve(m_raiz->path() + QStringLiteral("/ficheiro"), "x");
    EXPECT_FALSE(app::prepara_arvore_trabalho(m_raiz->path() + QStringLiteral("/ficheiro/arvore"),
                                              QStringLiteral(QUORVEL_SOURCE_DATA)));
}

// define_aplicacao returns 1 even for the unknown "XYZ", which gets KMR's colours and bank, while
// nome_rede falls back to the code itself. The state is reset before each case so that no value
// carries over from the previous code.
TEST_F(Config, NetworkCodes) {
    struct Caso {
        const char* codigo;
        int titulos, etiquetas;
        const char* banco;
        const char* nome;
    };
    const Caso casos[] = {
        {"VRZ", 128, 128, "0901", " BANCO VARZELIM"}, {"QTL", 32768, 0, "", "   MIRANTEL"},
        {"PLD", 32768, 32768, "0901", " TERSALIA"},    {"KMR", 10053222, 10053222, "0901", " KAMORIN"},
        {"XYZ", 10053222, 10053222, "0901", "XYZ"},
    };
    for (const auto& c : casos) {
        app::reinicia_estado();
        EXPECT_EQ(app::define_aplicacao(QLatin1String(c.codigo)), 1);
        const auto& e = app::estado();
        EXPECT_EQ(e.rede_activa, QLatin1String(c.codigo));
        EXPECT_EQ(e.cor_titulos, c.titulos) << c.codigo;
        EXPECT_EQ(e.cor_etiquetas, c.etiquetas) << c.codigo;
        EXPECT_EQ(e.banco_rede, QLatin1String(c.banco)) << c.codigo;
        EXPECT_EQ(app::nome_rede(QLatin1String(c.codigo)), QLatin1String(c.nome));
    }
}

// Input is trimmed and a leading "//" is kept, so "//servidor" stays as written; only the first
// later doubled slash is reduced, so "/a//b//" becomes "/a/b//".
TEST(TestaCaminho, ReducesFirstDoubledSlashOnly) {
    const std::pair<const char*, const char*> casos[] = {
        {"/dados/bd//terminal.mdb", "/dados/bd/terminal.mdb"},
        {"//servidor/bd/terminal.mdb", "//servidor/bd/terminal.mdb"},
        {"/a//b//terminal.mdb", "/a/b//terminal.mdb"},
        {"  /dados/bd/report.mdb ", "/dados/bd/report.mdb"},
        {"", ""},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(app::testaCaminho(QString::fromUtf8(entrada)), QString::fromUtf8(esperado)) << entrada;
}

// Each line splits at its first '|', so "KMR|Kamorin|Sul" keeps "Kamorin|Sul" as its name and
// "QTL|" has an empty name. A line without '|' is ignored and counted, a blank line is skipped
// without being counted, and CR LF and LF both end lines.
TEST_F(Config, NetworkFile) {
    escreve(app("BANCOS.INI"), "VRZ|Banco Varzelim\r\nsem barra\r\n\r\nKMR|Kamorin|Sul\nQTL|\r\n");
    const auto r = app::le_redes(app("BANCOS.INI"));
    EXPECT_TRUE(r.ficheiro_lido);
    EXPECT_EQ(r.codigos, (QStringList{QStringLiteral("VRZ"), QStringLiteral("KMR"), QStringLiteral("QTL")}));
    EXPECT_EQ(r.nomes, (QStringList{QStringLiteral("Banco Varzelim"), QStringLiteral("Kamorin|Sul"), QString()}));
    EXPECT_EQ(r.linhas_ignoradas, 1);
    EXPECT_FALSE(app::le_redes(app("NAO.INI")).ficheiro_lido);
}

// A second write replaces the stored network instead of adding another key, and the [Outro] group
// of the same file survives both writes.
TEST_F(Config, UserNetworkIsStoredOnceAndKeepsOtherSettings) {
    EXPECT_EQ(app::le_rede_utilizador(), QString());
    escreve(app::ficheiro_config_utilizador(), "[Outro]\nChave=1\n");
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("PLD")));
    EXPECT_EQ(app::le_rede_utilizador(), QStringLiteral("PLD"));
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("KMR")));
    EXPECT_EQ(app::le_rede_utilizador(), QStringLiteral("KMR"));
    EXPECT_EQ(app::clsLog::GetStringFromFile(QStringLiteral("Outro"), QStringLiteral("Chave"),
                                             app::ficheiro_config_utilizador()),
              QStringLiteral("1"));
}

// The network and the active company share the user's [Config] group: writing one keeps the
// other, and an empty value reads as none.
TEST_F(Config, UserKeysOfOneGroupKeepEachOther) {
    // The file starts with Rede in [Config] and an unrelated Empresa in [Outro]; writes and reads
    // must touch only the [Config] group.
    escreve(app::ficheiro_config_utilizador(), "[Config]\nRede=PLD\n\n[Outro]\nEmpresa=9\n");
    ASSERT_TRUE(app::grava_config_utilizador(QStringLiteral("Empresa"), QStringLiteral("12")));
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("KMR")));
    EXPECT_EQ(app::le_config_utilizador(QStringLiteral("Empresa")), QStringLiteral("12"));
    EXPECT_EQ(app::le_rede_utilizador(), QStringLiteral("KMR"));
    // The key matches despite case, so "empresa" replaces the stored "Empresa" entry under the
    // name as now given, and its empty value reads as none.
    ASSERT_TRUE(app::grava_config_utilizador(QStringLiteral("empresa"), QString()));
    EXPECT_EQ(app::le_config_utilizador(QStringLiteral("Empresa")), QString());
    // The exact text shows the group order, the blank line between groups and [Outro]'s Empresa=9
    // all kept as they were.
    EXPECT_EQ(QString::fromUtf8(le(app::ficheiro_config_utilizador())),
              QStringLiteral("[Config]\nRede=KMR\nempresa=\n\n[Outro]\nEmpresa=9\n"));
}

} // namespace
