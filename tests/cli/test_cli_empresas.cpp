/*
 * Checks the empresas command of quorvel-cli, which lists companies and chooses the active one,
 * against the same choices made through the companies screen and the database routines behind it.
 * inicia starts the program with extra environment variables, termina waits for it and collects
 * its output, and corre chains the two; starting several processes before waiting on any lets
 * clerks run at once. On a local file the active company is its row's Activa flag. On a server,
 * each clerk's choice lives in his own Quorvel.conf under XDG_CONFIG_HOME, and the rows' flags
 * play no part. The last fixtures run concurrent imports and a forced transaction retry.
 */
#include "db/BaseEmpresas.h"
#include "support/Ecras.h"
#include "support/Servidor.h"

#include "app/Config.h"
#include "app/Log.h"
#include "banking/Nib.h"
#include "db/EmpresaActiva.h"
#include "db/Empresas.h"
#include "db/Motor.h"
#include "db/Resultados.h"
#include "db/ui/frm_ManutEmpr.h"
#include "parties/Terceiros.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTreeWidget>

using namespace quorvel;
using namespace quorvel::testes;

namespace {

struct Saida {
    int codigo = -1;
    QByteArray out;
    QString err;
};

// Starts quorvel-cli with the test's environment and the extra variables given.
std::unique_ptr<QProcess> inicia(const QStringList& args, const QHash<QString, QString>& extra = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Each extra variable is laid over a copy of this process's environment, replacing any of the
    // same name.
    for (auto i = extra.begin(); i != extra.end(); ++i)
        env.insert(i.key(), i.value());
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(QUORVEL_CLI_PATH), args);
    return p;
}

// Waits up to two minutes; a timeout is recorded as a failure, and whatever output arrived is
// still returned.
Saida termina(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

Saida corre(const QStringList& args, const QHash<QString, QString>& extra = {}) {
    return termina(*inicia(args, extra));
}

const QStringList listar{QStringLiteral("empresas"), QStringLiteral("listar")};
const QStringList listar_csv{QStringLiteral("empresas"), QStringLiteral("listar"), QStringLiteral("--csv")};
QStringList activar(const QString& codigo) {
    return {QStringLiteral("empresas"), QStringLiteral("activar"), codigo};
}

class CliCompanies : public BaseEmpresas {
protected:
    // Three companies with codes 1, 2 and 3. Only the second is active, and the third has no
    // creditor identification and a semicolon in its name. The second's identification is given as
    // the text Null, which the listings show blank.
    void SetUp() override {
        BaseEmpresas::SetUp();
        empresa(QStringLiteral("Alfa"), QStringLiteral("123456"), false);
        empresa(QStringLiteral("Sapataria D'Almeida"), QStringLiteral("Null"), true);
        empresa(QStringLiteral("Beta; Lda"), QVariant(), false);
    }
    // The Activa column row by row in code order, so 0,1,0 says the second company holds the flag.
    QStringList flags() { return linhas(QStringLiteral("select Activa from empresas order by CodigoEmpr")); }
};

TEST_F(CliCompanies, ListsByCodeWithTheActiveOneAsTableAndCsv) {
    Saida s = corre(listar);
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The table pads each column to its header's width, trims what trails, and leaves the
    // identification and the star blank where a company has none.
    EXPECT_EQ(QString::fromUtf8(s.out),
              QStringLiteral("Código  Designação           Identificação do Credor  Activa\n"
                             "1       Alfa                 123456\n"
                             "2       Sapataria D'Almeida                           *\n"
                             "3       Beta; Lda\n"));
    s = corre(listar_csv);
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The CSV starts with the UTF-8 byte-order mark, ends each line with CR LF, writes activa as 1
    // or 0, and quotes the name holding a semicolon.
    EXPECT_EQ(s.out, QByteArray("\xEF\xBB\xBF"
                                "codigo;designacao;id_cred;activa\r\n"
                                "1;Alfa;123456;0\r\n"
                                "2;Sapataria D'Almeida;;1\r\n"
                                "3;\"Beta; Lda\";;0\r\n"));
    EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
}

TEST_F(CliCompanies, ActivatingMovesTheFlagToThatCompanyOnly) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    Saida s = corre(activar(QStringLiteral("1")));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The message names the code and designation, and the creditor identification only when the
    // company has one, as the next activation shows.
    EXPECT_EQ(s.out, QByteArray("Empresa activa: 1 Alfa (identificação do credor 123456)\n"));
    EXPECT_EQ(flags(), (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}));
    // Leading zeros are accepted: 003 activates company 3.
    s = corre(activar(QStringLiteral("003")));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QByteArray("Empresa activa: 3 Beta; Lda\n"));
    EXPECT_EQ(flags(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_TRUE(corre(listar_csv).out.endsWith("3;\"Beta; Lda\";;1\r\n"));
}

TEST_F(CliCompanies, RefusalsLeaveTheActiveCompany) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    struct Caso {
        QStringList args;
        int codigo;
        const char* erro; // the start of standard error
    };
    // Status 1 is a well-formed request that finds no company; 64 is any malformed command line.
    // -1 is included among these, because it is read as an option rather than a code.
    const Caso casos[] = {
        {activar(QStringLiteral("9")), 1, "quorvel-cli: não há empresa com o código 9\n"},
        {activar(QStringLiteral("x1")), 64, "quorvel-cli: CODIGO deve ser um número: x1\n"},
        {activar(QStringLiteral("-1")), 64, "quorvel-cli: opção desconhecida: -1\n"},
        {{QStringLiteral("empresas"), QStringLiteral("activar")},
         64,
         "quorvel-cli: empresas activar precisa de CODIGO\n"},
        {activar(QStringLiteral("1")) << QStringLiteral("2"), 64, "quorvel-cli: argumento a mais: 2\n"},
        {QStringList(listar) << QStringLiteral("--todas"), 64, "quorvel-cli: opção desconhecida: --todas\n"},
        {{QStringLiteral("empresas")}, 64, "quorvel-cli: empresas precisa de listar ou activar\n"},
        {{QStringLiteral("empresas"), QStringLiteral("apagar")},
         64,
         "quorvel-cli: acção desconhecida: apagar\n"},
    };
    for (const Caso& c : casos) {
        const Saida s = corre(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(s.err.startsWith(QString::fromUtf8(c.erro))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    }
    // None of the refusals moved the flag from company 2.
    EXPECT_EQ(flags(), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}));

    // No database yet: the usual refusal of work that cannot be carried out.
    ASSERT_TRUE(QFile::remove(app::estado().base_dados_terminal));
    // With the terminal database file removed, both listing and activating stop with status 4 and
    // a message naming the database.
    for (const QStringList& args : {listar, activar(QStringLiteral("1"))}) {
        const Saida s = corre(args);
        EXPECT_EQ(s.codigo, 4) << args.join(u' ').toStdString();
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("quorvel-cli: a Base de Dados ")));
    }
}

// The visible list's lines as "[x] designation".
QStringList ticadas(QWidget* w) {
    // Column 0 holds the tick and column 1 the designation, in the order the list shows them.
    QStringList out;
    auto* l = filho<QTreeWidget>(w, "lst_empresas");
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        out << (l->topLevelItem(i)->checkState(0) == Qt::Checked ? QStringLiteral("[x] ")
                                                                 : QStringLiteral("[ ] ")) +
                   l->topLevelItem(i)->text(1);
    return out;
}

TEST_F(CliCompanies, TheScreensTickAndTheCommandDoTheSame) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    // Clicks row linha of the shown list a quarter of the row's width right of its centre; the
    // flags checked below show this activates that row's company.
    const auto tica = [](QWidget* w, int linha) {
        auto* lista = filho<QTreeWidget>(w, "lst_empresas");
        const QRect r = lista->visualItemRect(lista->topLevelItem(linha));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          QPoint(r.center().x() + r.width() / 4, r.center().y()));
    };
    auto w = std::make_unique<db::frm_ManutEmpr>();
    w->show();
    // Row 2 is the third company, Beta; Lda. Its flags and listing are kept to compare with what
    // the command gives for the same choice.
    tica(w.get(), 2);
    const QStringList pelo_ecra = flags();
    const QByteArray lista_pelo_ecra = corre(listar).out;
    ASSERT_EQ(pelo_ecra, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));

    ASSERT_EQ(corre(activar(QStringLiteral("1"))).codigo, 0);
    // A new screen, built after the command ran, ticks Alfa, so it reads the choice the command
    // wrote.
    auto outro = std::make_unique<db::frm_ManutEmpr>();
    EXPECT_EQ(ticadas(outro.get()),
              (QStringList{QStringLiteral("[x] Alfa"), QStringLiteral("[ ] Sapataria D'Almeida"),
                           QStringLiteral("[ ] Beta; Lda")}));
    ASSERT_EQ(corre(activar(QStringLiteral("3"))).codigo, 0);
    // Activating 3 through the command leaves the same flags and the same listing as ticking it on
    // the screen did.
    EXPECT_EQ(flags(), pelo_ecra);
    EXPECT_EQ(corre(listar).out, lista_pelo_ecra);
    // Neither the screen nor the command raised any message in the test's user interface.
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
}

// Two clerks on one server, each with his own Quorvel.conf.
class ServerCliCompanies : public BaseServidorPreparada {
protected:
    void SetUp() override {
        BaseServidorPreparada::SetUp();
        // Returns early when the base fixture skipped or failed, so no company is inserted then.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* nome : {"Alfa", "Beta", "Gama"})
            ASSERT_EQ(db::InsereEmpresas(m_bd, QString::fromUtf8(nome), QString()), db::dados_feito);
        // Flags that would say otherwise: they are not what decides on a server.
        ASSERT_TRUE(m_bd.ExecutarCmd(QStringLiteral("update empresas set activa=(codigoempr=?)"), {3}));
    }
    // Each user gets his own configuration folder under the test's root, used as XDG_CONFIG_HOME.
    QString config(const char* utilizador) const { return m_raiz->path() + u'/' + QLatin1String(utilizador); }
    // The child gets that user's configuration folder and the same server connection as the test,
    // so clerks share one database but not their settings.
    QHash<QString, QString> como(const char* utilizador) const {
        return {{QStringLiteral("XDG_CONFIG_HOME"), config(utilizador)},
                {QStringLiteral("QUORVEL_BASE_DADOS"), app::estado().ligacao_base_dados}};
    }
    // The active company of that user as the program reads it at start.
    QString activa_de(const char* utilizador) {
        // Sets XDG_CONFIG_HOME in this process too, so database routines called by the test
        // afterwards act as this user until it is set again.
        qputenv("XDG_CONFIG_HOME", config(utilizador).toUtf8());
        db::clsBaseDados bd;
        EXPECT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        const db::EmpresaActiva e = db::le_empresa_activa(bd);
        // Code and designation joined by a space, or an empty string when the user has no active
        // company.
        return e.existe ? e.codigo + u' ' + e.designacao : QString();
    }
    QStringList flags() {
        db::clsBaseDados bd;
        EXPECT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        QStringList out;
        // Reads the rows' activa column directly, as 1 or 0 in code order; a failed query gives an
        // empty list.
        auto rs = bd.AbreRecordSet(QStringLiteral("select activa from empresas order by codigoempr"));
        for (; rs && !rs->eof(); rs->moveNext())
            out << (rs->field(0).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        return out;
    }
};

TEST_F(ServerCliCompanies, EachClerkKeepsHisOwnActiveCompany) {
    // Both at once, as two workstations.
    auto ana = inicia(activar(QStringLiteral("1")), como("ana"));
    auto rui = inicia(activar(QStringLiteral("2")), como("rui"));
    const Saida de_ana = termina(*ana);
    const Saida de_rui = termina(*rui);
    ASSERT_EQ(de_ana.codigo, 0) << de_ana.err.toStdString();
    ASSERT_EQ(de_rui.codigo, 0) << de_rui.err.toStdString();
    EXPECT_EQ(de_ana.out, QByteArray("Empresa activa: 1 Alfa\n"));
    EXPECT_EQ(de_rui.out, QByteArray("Empresa activa: 2 Beta\n"));
    // Company 3 keeps the only flag set in SetUp, though Ana chose 1 and Rui 2.
    EXPECT_EQ(flags(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}))
        << "no clerk's choice touches the rows";

    // Each clerk's CSV marks his own choice in the activa column, not the rows' flag.
    EXPECT_EQ(corre(listar_csv, como("ana")).out,
              QByteArray("\xEF\xBB\xBF"
                         "codigo;designacao;id_cred;activa\r\n1;Alfa;;1\r\n2;Beta;;0\r\n3;Gama;;0\r\n"));
    EXPECT_EQ(corre(listar_csv, como("rui")).out,
              QByteArray("\xEF\xBB\xBF"
                         "codigo;designacao;id_cred;activa\r\n1;Alfa;;0\r\n2;Beta;;1\r\n3;Gama;;0\r\n"));
    EXPECT_EQ(activa_de("ana"), QStringLiteral("1 Alfa"));
    EXPECT_EQ(activa_de("rui"), QStringLiteral("2 Beta"));
    // Rui's choice is stored as Empresa=2 in the Config section of his own Quorvel.conf.
    EXPECT_EQ(app::clsLog::GetStringFromFile(QStringLiteral("Config"), QStringLiteral("Empresa"),
                                             config("rui") + QStringLiteral("/Quorvel/Quorvel.conf")),
              QStringLiteral("2"));
    // A clerk who never chose has none, whatever the flags say.
    EXPECT_EQ(activa_de("novo"), QString());
    // Nor does his table show a star, though company 3's flag is set.
    EXPECT_FALSE(corre(listar, como("novo")).out.contains('*'));

    // Ana deletes Rui's company: Rui has none left, and Ana's stays.
    qputenv("XDG_CONFIG_HOME", config("ana").toUtf8());
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        // The deletion runs in this process as Ana, whose folder was just set.
        ASSERT_EQ(db::EliminarEmpresas(bd, QStringLiteral("2")), db::dados_feito);
    }
    EXPECT_EQ(activa_de("rui"), QString());
    EXPECT_EQ(corre(listar_csv, como("rui")).out,
              QByteArray("\xEF\xBB\xBF"
                         "codigo;designacao;id_cred;activa\r\n1;Alfa;;0\r\n3;Gama;;0\r\n"));
    EXPECT_EQ(activa_de("ana"), QStringLiteral("1 Alfa"));
    // Rui's choice is cleared rather than left on the deleted code, and activating 2 now fails
    // with status 1.
    const Saida s = corre(activar(QStringLiteral("2")), como("rui"));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("quorvel-cli: não há empresa com o código 2\n"));
}

TEST_F(ServerCliCompanies, TheRoutinesOfTheScreenWriteTheClerksOwnChoice) {
    qputenv("XDG_CONFIG_HOME", config("ana").toUtf8());
    ASSERT_TRUE(app::grava_rede_utilizador(QStringLiteral("VRZ")));
    db::clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
    // ActivaEmpresa writes the choice to Ana's Quorvel.conf, the folder set above, not to the
    // rows.
    ASSERT_EQ(db::ActivaEmpresa(bd, QStringLiteral("2")), db::dados_feito);
    EXPECT_EQ(activa_de("ana"), QStringLiteral("2 Beta"));
    // A new company is the one its maker works for; the others' choices stay theirs.
    ASSERT_EQ(corre(activar(QStringLiteral("1")), como("rui")).codigo, 0);
    // Rui's activation ran in a child, so this process still acts as Ana, as activa_de left it.
    // Delta, code 4, becomes her active company; Rui's stays Alfa, and the rows' flags still mark
    // only company 3.
    ASSERT_EQ(db::InsereEmpresas(bd, QStringLiteral("Delta"), QStringLiteral("654321")), db::dados_feito);
    EXPECT_EQ(activa_de("ana"), QStringLiteral("4 Delta"));
    EXPECT_EQ(activa_de("rui"), QStringLiteral("1 Alfa"));
    EXPECT_EQ(flags(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                                    QStringLiteral("0")}));
    // Deleting her own active company leaves her none, and the rest of her settings.
    qputenv("XDG_CONFIG_HOME", config("ana").toUtf8());
    // Ana's folder is set again because activa_de for Rui switched it. Deleting company 4 then
    // clears her Empresa setting, while her network, VRZ, stays.
    ASSERT_EQ(db::EliminarEmpresas(bd, QStringLiteral("4")), db::dados_feito);
    EXPECT_EQ(app::le_config_utilizador(QStringLiteral("Empresa")), QString());
    EXPECT_EQ(app::le_rede_utilizador(), QStringLiteral("VRZ"));
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();

    // A settings folder that cannot be made (a file is in its way): the choice is refused and
    // the clerk told; the command says the work could not be done.
    escreve(config("bloqueado"), "ficheiro");
    // A file stands where this user's configuration folder would be, so the Quorvel folder under
    // it cannot be created.
    qputenv("XDG_CONFIG_HOME", config("bloqueado").toUtf8());
    // The routine returns dados_falha and shows one message naming the file it could not write.
    EXPECT_EQ(db::ActivaEmpresa(bd, QStringLiteral("1")), db::dados_falha);
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("Não foi possível guardar a empresa activa em ") +
                                       config("bloqueado") + QStringLiteral("/Quorvel/Quorvel.conf.")});
    const Saida s = corre(activar(QStringLiteral("1")), como("bloqueado"));
    // The command reports the same failure with status 4 and writes nothing to standard output.
    EXPECT_EQ(s.codigo, 4);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Não foi possível guardar a empresa activa em ")))
        << s.err.toStdString();
    EXPECT_TRUE(s.out.isEmpty());
}

} // namespace

namespace {

// Uses the plain server base, so the database exists but holds no tables.
class ServerWithoutTables : public BaseServidor {};

// A server database the program never started on has no tables: the command says so and
// how to make them, and writes nothing.
TEST_F(ServerWithoutTables, TheCommandSaysToStartTheProgramFirst) {
    const Saida s = corre(listar, {{QStringLiteral("QUORVEL_BASE_DADOS"), app::estado().ligacao_base_dados}});
    EXPECT_EQ(s.codigo, 4);
    EXPECT_TRUE(s.err.contains(QStringLiteral("ainda não tem tabelas: inicie o programa, que as cria")))
        << s.err.toStdString();
    EXPECT_TRUE(s.out.isEmpty());
    db::clsBaseDados bd;
    ASSERT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
    // existe_tabela answers false rather than giving no answer, so the command left the table
    // uncreated.
    EXPECT_EQ(db::existe_tabela(bd, QStringLiteral("empresas")), std::optional<bool>(false));
}

// Several clerks importing on one server.
class ServerClerks : public ServerCliCompanies {
protected:
    // Starts a clerk's quorvel-cli once his active company is Alfa.
    std::unique_ptr<QProcess> inicia_como(const char* utilizador, const QStringList& args) {
        // The activation runs to its end first, so the import started next works for company 1;
        // only the import is left running.
        EXPECT_EQ(corre(activar(QStringLiteral("1")), como(utilizador)).codigo, 0);
        return inicia(args, como(utilizador));
    }
    // A suppliers' file of n lines whose codes start with prefixo, each with a right NIB.
    QString ficheiro(const QString& prefixo, int n) {
        QByteArray csv = "Codigo;nome;morada;cpostal;cpostal2;localidade;pais;referencia1;referencia2;"
                         "importancia;banco;balcao;conta;chdgt;act_economica\r\n";
        for (int i = 1; i <= n; ++i) {
            // For i = 7 the account is 00000000007 and, with prefix A, the code A00007. The check
            // digits come from 00350001 followed by that account.
            const QString conta = QString::number(i).rightJustified(11, u'0');
            const QString cd = banking::calcula_nib(QStringLiteral("00350001") + conta);
            csv += (prefixo + QString::number(i).rightJustified(5, u'0') + QStringLiteral(";Fornecedor ") +
                    QString::number(i) + QStringLiteral(";Rua 1;1100;;Lisboa;Portugal;;;0;0035;0001;") +
                    conta + u';' + cd + QStringLiteral(";\r\n"))
                       .toUtf8();
        }
        const QString f = app(QStringLiteral("TMP/") + prefixo + QStringLiteral(".csv"));
        escreve(f, csv);
        return f;
    }
    static QStringList importar(const QString& f) {
        return {QStringLiteral("fornecedores"), QStringLiteral("importar"), f};
    }
    QString contagem(const QString& inicial) {
        db::clsBaseDados bd;
        EXPECT_TRUE(bd.AbrirSemAviso(app::estado().base_dados_terminal));
        // Counts company 1's suppliers whose code starts with inicial; collate C compares bytes,
        // so codes starting with C and c are counted apart.
        const auto rs = bd.AbreRecordSet(QStringLiteral("select count(*) from fornecedores where codigoempr "
                                                        "= 1 and left(codigo, 1) = ? collate \"C\""),
                                         {inicial});
        return rs ? rs->field(0).toString() : QString();
    }
};

// Two clerks importing into the same company at the same moment: different suppliers both
// arrive whole; the same file arrives once, and the clerk who comes second is told that
// nothing of his was saved.
TEST_F(ServerClerks, ImportingIntoTheSameCompanyAtOnce) {
    const int n = 3000;
    {
        auto ana = inicia_como("ana", importar(ficheiro(QStringLiteral("A"), n)));
        auto rui = inicia_como("rui", importar(ficheiro(QStringLiteral("B"), n)));
        const Saida de_ana = termina(*ana);
        const Saida de_rui = termina(*rui);
        EXPECT_EQ(de_ana.codigo, 0) << de_ana.err.toStdString();
        EXPECT_EQ(de_rui.codigo, 0) << de_rui.err.toStdString();
        EXPECT_EQ(de_ana.out, QByteArray("Inseridos: 3000\nActualizados: 0\n"));
        // Imports of different files into one company both arrive whole, 3000 rows under each
        // prefix.
        EXPECT_EQ(contagem(QStringLiteral("A")), QStringLiteral("3000"));
        EXPECT_EQ(contagem(QStringLiteral("B")), QStringLiteral("3000"));
    }
    const QString mesmo = ficheiro(QStringLiteral("C"), n);
    auto ana = inicia_como("ana", importar(mesmo));
    auto rui = inicia_como("rui", importar(mesmo));
    const Saida de_ana = termina(*ana);
    const Saida de_rui = termina(*rui);
    // Exactly one of the two imports of the same file succeeds, whichever clerk it was.
    EXPECT_EQ((de_ana.codigo == 0) + (de_rui.codigo == 0), 1)
        << de_ana.err.toStdString() << de_rui.err.toStdString();
    // The clerk who failed counts as the second. He must get status 1 and be told nothing of his
    // was saved, while C still counts 3000 rows.
    const Saida& segundo = de_ana.codigo == 0 ? de_rui : de_ana;
    EXPECT_EQ(segundo.codigo, 1) << segundo.err.toStdString();
    EXPECT_TRUE(segundo.err.contains(QStringLiteral("Nada foi gravado"))) << segundo.err.toStdString();
    EXPECT_EQ(contagem(QStringLiteral("C")), QStringLiteral("3000"));

    // The same codes in small letters update those rows, and keep the codes as typed now.
    const Saida actualiza = termina(
        *inicia_como("ana", importar(ficheiro(QStringLiteral("c"), n)) << QStringLiteral("--actualizar")));
    // The lowercase codes matched the stored uppercase ones: 3000 updates, no inserts, and the
    // codes are now counted under c.
    EXPECT_EQ(actualiza.codigo, 0) << actualiza.err.toStdString();
    EXPECT_EQ(actualiza.out, QByteArray("Inseridos: 0\nActualizados: 3000\n"));
    EXPECT_EQ(contagem(QStringLiteral("c")), QStringLiteral("3000"));
}

// A transaction the server gives up for another one's sake is run again, not reported: the
// server is made to give up the first attempt of each write here.
TEST_F(ServerClerks, AnAbandonedTransactionIsRunAgain) {
    // Each sequence counts the statement-level inserts into its table. The trigger raises
    // serialization_failure when its counter first reads 1, so the first insert into each table
    // fails once and later ones go through.
    for (const char* sql :
         {"CREATE SEQUENCE tentativas_empresas", "CREATE SEQUENCE tentativas_fornecedores",
          "CREATE FUNCTION desiste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF nextval(TG_ARGV[0]) = 1 "
          "THEN RAISE EXCEPTION 'conflito simulado' USING ERRCODE = 'serialization_failure'; END IF; RETURN "
          "NEW; "
          "END $$",
          "CREATE TRIGGER desiste BEFORE INSERT ON fornecedores FOR EACH STATEMENT EXECUTE FUNCTION "
          "desiste('tentativas_fornecedores')",
          "CREATE TRIGGER desiste BEFORE INSERT ON empresas FOR EACH STATEMENT EXECUTE FUNCTION "
          "desiste('tentativas_empresas')"})
        ASSERT_TRUE(m_bd.ExecutarCmd(QString::fromUtf8(sql))) << sql;

    // The insert of Beta is reported done although its first attempt is refused.
    ASSERT_EQ(db::InsereEmpresas(m_bd, QStringLiteral("Beta"), QString()), db::dados_feito);
    std::vector<parties::Registo> registos(2);
    registos[0].codigo = QStringLiteral("F1");
    registos[1].codigo = QStringLiteral("F2");
    for (auto& r : registos) {
        r.nome = QStringLiteral("Fornecedor ") + r.codigo;
        r.banco = QStringLiteral("0035");
        r.balcao = QStringLiteral("0001");
        r.conta = QStringLiteral("00000000001");
        r.chdgt = QStringLiteral("57");
        r.importancia = QStringLiteral("0");
    }
    // Both supplier rows are written in one call for company 1, whose first attempt is likewise
    // refused.
    const parties::Escrita e =
        parties::grava_registos(m_bd, parties::tabela_fornecedores(), 1, registos, {false, false});
    EXPECT_TRUE(e.gravado) << e.motivo.toStdString();
    const auto rs = m_bd.AbreRecordSet(QStringLiteral(
        "select (select count(*) from empresas) || ' ' || (select count(*) from fornecedores)"));
    ASSERT_TRUE(rs);
    // Three companies from SetUp plus Beta, and the two suppliers.
    EXPECT_EQ(rs->field(0).toString(), QStringLiteral("4 2"));
    // At least two second attempts are logged, one for each table.
    EXPECT_TRUE(linhas_log().filter(QStringLiteral("a repetir (2ª tentativa)")).size() >= 2)
        << linhas_log().join(u'\n').toStdString();
}

} // namespace
