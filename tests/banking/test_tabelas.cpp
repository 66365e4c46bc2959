/*
 * Tests for the loaders of the bank, bank-group and operation-code tables, and for the validators
 * that look codes up in them. Each test writes table files into the app folder with escreve, then
 * calls CARREGA_BANCOS, CARREGA_BANCOS_VRZ or CARREGA_CODOPE, or abre_tabelas_geral, which also
 * needs a terminal database. It then checks the shared lists in estado() and the boxes recorded in
 * ui.mensagens. valida_banco, valida_bancoVRZ and valida_codps2 read those same lists, so a test
 * must load or set them before calling a validator. Validator errors go to the ValidacaoTeste
 * collector instead of message boxes.
 */
#include "app/Encoding.h"
#include "app/Estado.h"
#include "banking/Tabelas.h"
#include "support/Fixture.h"
#include "support/ValidacaoTeste.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace quorvel::banking {
namespace {

using app::estado;

// One line of a bank table file: code, 40-character name, CR LF, in Windows-1252.
QByteArray linha_banco(const QString& codigo, const QString& nome) {
    return app::para_cp1252(codigo + nome.leftJustified(40, u' ', true) + QStringLiteral("\r\n"));
}

// Same layout as linha_banco but with a two-character code, so each raw line is 44 bytes including
// CR LF.
QByteArray linha_codope(const QString& codigo, const QString& descricao) {
    return app::para_cp1252(codigo + descricao.leftJustified(40, u' ', true) + QStringLiteral("\r\n"));
}

class Tabelas : public testes::QuorvelTest {
protected:
    // Resets the collector after the base SetUp, so each test starts with no recorded validation
    // errors.
    void SetUp() override {
        QuorvelTest::SetUp();
        validacao.reinicia();
    }

    QStringList erros() const { return validacao.erros(); }

    testes::ValidacaoTeste validacao;

    // abre_tabelas_geral needs a terminal SQLite file it can open; an empty empresas table is
    // enough here. The inner block destroys the QSqlDatabase handle and query before
    // removeDatabase, because Qt warns when a connection is removed while still in use.
    void cria_base_dados() {
        const QString nome = QStringLiteral("cria_terminal");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            db.setDatabaseName(estado().base_dados_terminal);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE empresas (codigo TEXT)")));
        }
        QSqlDatabase::removeDatabase(nome);
    }

    // Loads the three table files already present in the app folder and requires each loader to
    // return 1 without showing anything. The validator tests call it first so the lookups have
    // data.
    void carrega_entregues() {
        ASSERT_EQ(CARREGA_BANCOS(), 1);
        ASSERT_EQ(CARREGA_BANCOS_VRZ(), 1);
        ASSERT_EQ(CARREGA_CODOPE(), 1);
        ASSERT_TRUE(ui.mensagens.empty());
    }
};

// Texts of the information box a loader shows when its file yields no rows; the group loader uses
// the bank text too.
const QString sem_bancos = QStringLiteral("Tabela de bancos sem informação");
const QString sem_codope = QStringLiteral("Tabela de codigos de operação sem informação");

TEST_F(Tabelas, AbreTabelasGeralLoadsTheDeliveredTables) {
    cria_base_dados();
    EXPECT_EQ(abre_tabelas_geral(), 1);
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();

    const QStringList& bancos = estado().tabela_bancos;
    // The table must hold at least 30 banks, including the six group codes.
    ASSERT_GE(bancos.size(), 30);
    for (const char16_t* codigo : {u"0901", u"0902", u"0903", u"0904", u"0905", u"0906"})
        EXPECT_TRUE(existe_banco(codigo)) << QString::fromUtf16(codigo).toStdString();
    // Rows are code, two blanks and the 40-character name, in code order.
    for (qsizetype i = 0; i < bancos.size(); ++i) {
        // 46 characters: the 4-character code, two blanks and the 40-character name.
        EXPECT_EQ(bancos[i].size(), 46) << bancos[i].toStdString();
        EXPECT_EQ(bancos[i].mid(4, 2), QStringLiteral("  "));
        if (i > 0) {
            // A strict less-than, so codes are both sorted and unique.
            EXPECT_LT(bancos[i - 1].left(4), bancos[i].left(4));
        }
    }
    QStringList grupo;
    for (const QString& l : estado().tabela_bancos_grupo)
        grupo << l.left(4);
    EXPECT_EQ(grupo, QStringList({QStringLiteral("0901"), QStringLiteral("0902"), QStringLiteral("0903"),
                                  QStringLiteral("0904"), QStringLiteral("0905"), QStringLiteral("0906")}));

    const QStringList& codope = estado().tabela_codope;
    ASSERT_FALSE(codope.isEmpty());
    // Requires a salary code (08), a payment code from 01 to 12 other than 08, and a collection
    // code above 50.
    bool tem_salarios = false, tem_pagamento = false, tem_cobranca = false;
    for (const QString& l : codope) {
        // 44 characters: the 2-character code, two blanks and the 40-character description.
        EXPECT_EQ(l.size(), 44) << l.toStdString();
        const int codigo = l.left(2).toInt();
        tem_salarios |= codigo == 8;
        tem_pagamento |= codigo > 0 && codigo < 13 && codigo != 8;
        tem_cobranca |= codigo > 50;
    }
    EXPECT_TRUE(tem_salarios && tem_pagamento && tem_cobranca);
    // Accented descriptions come from Windows-1252 bytes.
    EXPECT_TRUE(codope.join(u'\n').contains(QStringLiteral("08  Pagamento de salários")));
}

TEST_F(Tabelas, AbreTabelasGeralWithoutDatabaseOnlyLogs) {
    SO_FICHEIRO("a missing database file");
    // Without a usable database the call still returns 1 and shows nothing; the failure only
    // reaches the log and the tables stay empty.
    EXPECT_EQ(abre_tabelas_geral(), 1);
    EXPECT_TRUE(ui.mensagens.empty());
    EXPECT_TRUE(estado().tabela_bancos.isEmpty());
    EXPECT_TRUE(estado().tabela_codope.isEmpty());
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("Erro acesso BD Tabelas Gerais!")));
}

TEST_F(Tabelas, AbreTabelasGeralShowsEachEmptyTable) {
    cria_base_dados();
    escreve(app(QStringLiteral("tbcodban.dat")), QByteArray());
    escreve(app(QStringLiteral("tbcodope.dat")), QByteArray());
    escreve(app(QStringLiteral("TBBANVRZ.dat")), QByteArray());
    EXPECT_EQ(abre_tabelas_geral(), 1);
    // The bank text appears twice: once for tbcodban.dat and once for TBBANVRZ.dat. The order
    // shows the bank file is loaded first, then operation codes, then the group.
    EXPECT_EQ(ui.textos(), QStringList({sem_bancos, sem_codope, sem_bancos}));
}

TEST_F(Tabelas, BankFileWithoutData) {
    struct Caso {
        const char* nome;
        std::optional<QByteArray> conteudo; // empty: no file
    };
    const Caso casos[] = {
        {"vazio", QByteArray()},
        {"23 bytes", QByteArray(23, '1')}, // 23/46 rounds (half to even) to 0
        {"so linhas vazias", QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n")},
        {"inexistente", std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ui.mensagens.clear();
        for (const char* f : {"tbcodban.dat", "TBBANVRZ.dat"}) {
            const QString caminho = app(QLatin1String(f));
            // The file is removed first, so the nullopt case really has no file; the other cases
            // write a fresh one.
            QFile::remove(caminho);
            if (c.conteudo)
                escreve(caminho, *c.conteudo);
        }
        // A stale row is seeded to prove that a failed load empties the table instead of keeping
        // old rows.
        estado().tabela_bancos = {QStringLiteral("0901  antigo")};
        EXPECT_EQ(CARREGA_BANCOS(), 0);
        EXPECT_EQ(CARREGA_BANCOS_VRZ(), 0);
        EXPECT_TRUE(estado().tabela_bancos.isEmpty());
        EXPECT_TRUE(estado().tabela_bancos_grupo.isEmpty());
        // One box per loader, both with the same text, title and information icon.
        ASSERT_EQ(ui.mensagens.size(), 2u);
        for (const auto& m : ui.mensagens) {
            EXPECT_EQ(m.texto, sem_bancos);
            EXPECT_EQ(m.titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(m.icone, app::Icone::Informacao);
        }
        EXPECT_FALSE(existe_banco(u"0901"));
    }
}

TEST_F(Tabelas, UnreadableBankFileCountsAsEmpty) {
    QFile::remove(app(QStringLiteral("tbcodban.dat")));
    // A directory at the file's path cannot be read as a file; the loader treats it like an empty
    // file, returning 0 with the same box.
    ASSERT_TRUE(QDir().mkpath(app(QStringLiteral("tbcodban.dat"))));
    EXPECT_EQ(CARREGA_BANCOS(), 0);
    EXPECT_EQ(ui.textos(), QStringList{sem_bancos});
}

TEST_F(Tabelas, OneShortLineLoadsWhenItRoundsToOne) {
    // 24 bytes: 24/46 rounds to 1, so the single short line is loaded.
    escreve(app(QStringLiteral("tbcodban.dat")), QByteArray("0777Banco Curto Lda\r\n\r\n\r\n"));
    EXPECT_EQ(CARREGA_BANCOS(), 1);
    // The name is kept as written, without padding, and the trailing blank lines add no rows.
    EXPECT_EQ(estado().tabela_bancos, QStringList{QStringLiteral("0777  Banco Curto Lda")});
    EXPECT_TRUE(ui.mensagens.empty());
}

TEST_F(Tabelas, BankFileRows) {
    // The bank table keeps the whole rest of the line; the group table cuts the name at 40.
    QByteArray dados = linha_banco(QStringLiteral("0901"), QStringLiteral("Banco Varzelim"));
    // 40 Ns fill the name slot exactly, so EXTRA shows what happens to text past column 44.
    dados += "0902" + QByteArray(40, 'N') + "EXTRA\r\n";
    dados += "\r\n";
    dados += app::para_cp1252(QStringLiteral("0903Banco Conceição\r\n"));
    dados += "12\r\n"; // shorter than a code
    escreve(app(QStringLiteral("tbcodban.dat")), dados);
    escreve(app(QStringLiteral("TBBANVRZ.dat")), dados);
    ASSERT_EQ(CARREGA_BANCOS(), 1);
    ASSERT_EQ(CARREGA_BANCOS_VRZ(), 1);

    const QStringList& b = estado().tabela_bancos;
    ASSERT_EQ(b.size(), 4);
    // linha_banco padded the name, so this row is exactly 46 characters.
    EXPECT_EQ(b[0], QStringLiteral("0901  Banco Varzelim").leftJustified(46));
    EXPECT_EQ(b[1], QStringLiteral("0902  ") + QString(40, u'N') + QStringLiteral("EXTRA"));
    EXPECT_EQ(b[2], QStringLiteral("0903  Banco Conceição"));
    // A line shorter than a code still becomes a row: whatever is there, then two blanks.
    EXPECT_EQ(b[3], QStringLiteral("12  "));

    const QStringList& g = estado().tabela_bancos_grupo;
    ASSERT_EQ(g.size(), 4);
    EXPECT_EQ(g[1], QStringLiteral("0902  ") + QString(40, u'N'));
    EXPECT_EQ(g[3], QStringLiteral("12  "));
    // The lookup pads 12 to 0012, which does not match the row starting with "12  ".
    EXPECT_FALSE(existe_banco(u"12"));
}

// The file is 4 × 12 + 1 = 49 bytes, which rounds to 1 record of 46. Yet all four rows load, so
// the byte estimate only decides whether the file counts as empty.
TEST_F(Tabelas, FileWithLineFeedsOnly) {
    const QByteArray dados = "0901Banco A\n0902Banco B\n\n0903Banco C\n0904Banco D\n";
    escreve(app(QStringLiteral("tbcodban.dat")), dados);
    escreve(app(QStringLiteral("TBBANVRZ.dat")), dados);
    escreve(app(QStringLiteral("tbcodope.dat")),
            QByteArray("08Salarios\n51Cobrancas\n") + QByteArray(30, '\n'));
    ASSERT_EQ(CARREGA_BANCOS(), 1);
    ASSERT_EQ(CARREGA_BANCOS_VRZ(), 1);
    ASSERT_EQ(CARREGA_CODOPE(), 1);
    EXPECT_EQ(estado().tabela_bancos.size(), 4);
    EXPECT_EQ(estado().tabela_bancos_grupo.size(), 4);
    EXPECT_EQ(estado().tabela_bancos[3], QStringLiteral("0904  Banco D"));
    EXPECT_EQ(estado().tabela_codope,
              QStringList({QStringLiteral("08  Salarios"), QStringLiteral("51  Cobrancas")}));
}

TEST_F(Tabelas, GroupTableDropsLineFeedsInsideLines) {
    QByteArray dados = linha_banco(QStringLiteral("0901"), QStringLiteral("Banco Varzelim"));
    dados += "\n" + linha_banco(QStringLiteral("0902"), QStringLiteral("Banco Mirantel")); // CR LF LF
    // The LF splits the code, and the group loader drops it, rebuilding the code as 0903.
    dados += "09\n03Banco Tersalia\r\n";
    dados += "\n\r\n"; // a line of only LF
    dados += linha_banco(QStringLiteral("0904"), QStringLiteral("Banco\nKamorin"));
    escreve(app(QStringLiteral("TBBANVRZ.dat")), dados);
    ASSERT_EQ(CARREGA_BANCOS_VRZ(), 1);

    QStringList codigos;
    for (const QString& l : estado().tabela_bancos_grupo) {
        EXPECT_FALSE(l.contains(u'\n'));
        codigos << l.left(4);
    }
    EXPECT_EQ(codigos, QStringList({QStringLiteral("0901"), QStringLiteral("0902"), QStringLiteral("0903"),
                                    QStringLiteral("0904")}));
    EXPECT_EQ(estado().tabela_bancos_grupo[2], QStringLiteral("0903  Banco Tersalia"));
    // Trimmed because removing the LF leaves the padded name one character short of 40.
    EXPECT_EQ(estado().tabela_bancos_grupo[3].trimmed(), QStringLiteral("0904  BancoKamorin"));
    // 903 is padded to 0903 and found in the row rebuilt from the split line.
    EXPECT_EQ(valida_bancoVRZ(u"903"), 1);
}

TEST_F(Tabelas, Only500RowsAndTheBankInRow500IsNotFound) {
    QByteArray dados;
    for (int i = 1; i <= 510; ++i) {
        // Every seventh line adds a blank line. Codes still run 1001 to 1510 without gaps, so the
        // 500th kept row is code 1500.
        if (i % 7 == 0)
            dados += "\r\n"; // empty lines do not count
        dados += linha_banco(QString::number(1000 + i), QStringLiteral("Banco %1").arg(i));
    }
    escreve(app(QStringLiteral("tbcodban.dat")), dados);
    ASSERT_EQ(CARREGA_BANCOS(), 1);
    EXPECT_TRUE(ui.mensagens.empty());
    ASSERT_EQ(estado().tabela_bancos.size(), 500);
    EXPECT_TRUE(estado().tabela_bancos[499].startsWith(QStringLiteral("1500  ")));

    EXPECT_EQ(valida_banco(u"1499", u"??"), 1);
    // Row 500 holds 1500, but the lookup does not reach it; 1505 was never loaded.
    EXPECT_EQ(valida_banco(u"1500", u"??"), 0);
    EXPECT_EQ(valida_banco(u"1505", u"??"), 0);
    EXPECT_EQ(erros(), QStringList({QStringLiteral("Não existe o codigo de banco : 1500"),
                                    QStringLiteral("Não existe o codigo de banco : 1505")}));
}

TEST_F(Tabelas, ValidaBanco) {
    carrega_entregues();
    struct Caso {
        const char16_t *banco, *esperado;
        int resultado;
        const char16_t* erro;
    };
    const Caso casos[] = {
        {u"35", u"GRUPOVRZ", 1, nullptr}, // looked up as 0035
        {u"0035", u"????", 1, nullptr},
        {u"0902", u"??", 1, nullptr},
        {u"0901", u"0901", 1, nullptr},
        {u"0902", u"0901", 0, u"Foi encontrado o código de banco : 0902 quando têm que ser igual a 0901"},
        {u"35", u"??", 1, nullptr},
        {u"99", u"??", 0, u"Não existe o codigo de banco : 99"},
        {u"0907", u"GRUPOVRZ", 0, u"Não existe o codigo de banco : 0907"},
        {u"09011", u"??", 0, u"Não existe o codigo de banco : 09011"},
        {u"", u"??", 0, u"Não existe o codigo de banco : "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.banco).toStdString() + " / " +
                     QString::fromUtf16(c.esperado).toStdString());
        // Reset per case, so only this case's errors are compared.
        validacao.reinicia();
        EXPECT_EQ(valida_banco(c.banco, c.esperado), c.resultado);
        EXPECT_EQ(erros(), c.erro ? QStringList{QString::fromUtf16(c.erro)} : QStringList{});
    }
}

TEST_F(Tabelas, ValidaBancoVRZ) {
    carrega_entregues();
    EXPECT_EQ(valida_bancoVRZ(u"0901"), 1);
    // 906 is padded to 0906, one of the six group codes.
    EXPECT_EQ(valida_bancoVRZ(u"906"), 1);
    EXPECT_TRUE(erros().isEmpty());

    // Known to the bank table but not to the group.
    EXPECT_EQ(valida_banco(u"0035", u"GRUPOVRZ"), 1);
    EXPECT_EQ(valida_bancoVRZ(u"0035"), 0);
    EXPECT_EQ(erros(),
              QStringList{QStringLiteral(
                  "Foi encontrado o código de banco : 0035 quando têm que pertencer a: 0901, 0902, 0903, "
                  "0904, 0905, 0906, os nib's 0907, 0908, 0909 foram descontinuados. Para mais "
                  "informações contacte o seu gerente de conta.")});

    validacao.reinicia();
    // 0907 is named in the error text as discontinued and is refused like any code outside the
    // group.
    EXPECT_EQ(valida_bancoVRZ(u"0907"), 0);
    EXPECT_TRUE(
        erros().value(0).startsWith(QStringLiteral("Foi encontrado o código de banco : 0907 quando")));
}

// The lookups read the estado() lists on every call, so edits, replacement and reinicia_estado
// take effect at once.
TEST_F(Tabelas, LookupsFollowChangesOfTheTable) {
    carrega_entregues();
    EXPECT_TRUE(existe_banco(u"0035"));
    estado().tabela_bancos[0] = QStringLiteral("0036  Outro");
    estado().tabela_bancos.append(QStringLiteral("7777  Novo"));
    EXPECT_TRUE(existe_banco(u"7777"));
    estado().tabela_bancos = {QStringLiteral("0123  Unico")};
    EXPECT_FALSE(existe_banco(u"0035"));
    EXPECT_TRUE(existe_banco(u"123"));
    app::reinicia_estado();
    EXPECT_FALSE(existe_banco(u"0123"));

    estado().tabela_codope = {QStringLiteral("08  Salarios")};
    validacao.contexto().codope_cabecalho = QStringLiteral("08");
    // 8 is padded to 08, which is in the table and equals the header code.
    EXPECT_EQ(valida_codps2(u"8", u"1"), 1);
    estado().tabela_codope.clear();
    EXPECT_EQ(valida_codps2(u"8", u"1"), 0);
}

TEST_F(Tabelas, ValidaBalcaoVrz) {
    struct Caso {
        const char16_t* balcao;
        int resultado;
    };
    // Only four decimal digits pass; blanks, a sign, letters and an empty string all fail with the
    // same error text.
    const Caso casos[] = {{u"0000", 1}, {u"1234", 1}, {u"00A1", 0}, {u"0 01", 0},
                          {u"    ", 0}, {u"", 0},     {u"+123", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.balcao).toStdString());
        validacao.reinicia();
        EXPECT_EQ(valida_balcao_vrz(c.balcao), c.resultado);
        EXPECT_EQ(erros(),
                  c.resultado ? QStringList{} : QStringList{QStringLiteral("Importancia com caracteres")});
    }
}

TEST_F(Tabelas, ValidaCodps2) {
    carrega_entregues();
    struct Caso {
        const char16_t *codigo, *tipo;
        int resultado;
        const char16_t* erro;
    };
    // With tipo 1 the code only has to exist in the table. With tipo 2 it must also equal the
    // header code 08. Codes longer than two characters, or not numeric, are not found. The error
    // texts show the code as typed, not padded.
    const Caso casos[] = {
        {u" 1", u"1", 1, nullptr}, // trimmed and padded to 01
        {u"08", u"1", 1, nullptr},
        {u"51", u"1", 1, nullptr},
        {u"99", u"1", 0, u"Não existe o codigo de operação : 99"},
        {u"X1", u"1", 0, u"Não existe o codigo de operação : X1"},
        {u"123", u"1", 0, u"Não existe o codigo de operação : 123"},
        {u"08", u"2", 1, nullptr},
        {u"51", u"2", 0, u"Codigo de operação diferente do Registo de inicio : 51"},
        {u" 8", u"9", 0, u"Codigo de operação diferente do Registo de inicio :  8"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.codigo).toStdString() + " / " +
                     QString::fromUtf16(c.tipo).toStdString());
        validacao.reinicia();
        // Every case shares the header operation code 08 set on the validation context.
        validacao.contexto().codope_cabecalho = QStringLiteral("08");
        EXPECT_EQ(valida_codps2(c.codigo, c.tipo), c.resultado);
        EXPECT_EQ(erros(), c.erro ? QStringList{QString::fromUtf16(c.erro)} : QStringList{});
    }
}

TEST_F(Tabelas, MissingOperationCodeFileLeavesAnEmptyTable) {
    ASSERT_TRUE(QFile::remove(app(QStringLiteral("tbcodope.dat"))));
    estado().tabela_codope = {QStringLiteral("08  antigo")};
    // Unlike an empty file, a missing file makes the loader return 1. It still clears the old rows
    // and shows a critical anomaly box instead of the information box.
    EXPECT_EQ(CARREGA_CODOPE(), 1);
    EXPECT_TRUE(estado().tabela_codope.isEmpty());
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].texto, QStringLiteral("Foi detectada uma anomalia na execução da Quorvel: \n\n"
                                                    "FUNCAO CARREGA_CODOPE : FICHEIRO INEXISTENTE"));
    EXPECT_EQ(ui.mensagens[0].icone, app::Icone::Critico);
    // Every header then fails its operation-code check.
    EXPECT_EQ(valida_codps2(u"08", u"1"), 0);
    EXPECT_EQ(erros(), QStringList{QStringLiteral("Não existe o codigo de operação : 08")});
}

TEST_F(Tabelas, OperationCodeTableWithoutData) {
    // 0 bytes and 22 bytes (22/44 rounds half to even to 0) count as empty by size. 44 bytes of LF
    // round to 1 record but contain only blank lines, so they yield no rows.
    for (const QByteArray& conteudo : {QByteArray(), QByteArray(22, ' '), QByteArray(44, '\n')}) {
        ui.mensagens.clear();
        escreve(app(QStringLiteral("tbcodope.dat")), conteudo);
        EXPECT_EQ(CARREGA_CODOPE(), 0);
        EXPECT_TRUE(estado().tabela_codope.isEmpty());
        EXPECT_EQ(ui.textos(), QStringList{sem_codope});
    }
}

TEST_F(Tabelas, OperationCodesLimitedTo500RowsAnd40Characters) {
    QByteArray dados;
    for (int i = 0; i < 505; ++i)
        dados += linha_codope(QString::number(i % 100).rightJustified(2, u'0'),
                              QStringLiteral("Descrição %1").arg(i));
    // Inserted first, so its description, cut at 40 characters, becomes row 0 and the XX is
    // dropped.
    dados.insert(0, "77" + QByteArray(40, 'D') + "XX\r\n");
    escreve(app(QStringLiteral("tbcodope.dat")), dados);
    ASSERT_EQ(CARREGA_CODOPE(), 1);
    ASSERT_EQ(estado().tabela_codope.size(), 500);
    EXPECT_EQ(estado().tabela_codope[0], QStringLiteral("77  ") + QString(40, u'D'));
    // Descriptions are padded to 40, so rows are 44 characters.
    EXPECT_EQ(estado().tabela_codope[1], QStringLiteral("00  Descrição 0").leftJustified(44));
}

TEST_F(Tabelas, NumeroRegistosFicheiro) {
    const QString ficheiro = app(QStringLiteral("TRANSFER/teste.for"));
    // 410 bytes divided by records of 82 gives exactly 5.
    escreve(ficheiro, QByteArray(82 * 5, 'x'));
    EXPECT_EQ(numero_registos_ficheiro(82, ficheiro), 5);
    EXPECT_TRUE(ui.mensagens.empty());
    // An empty file has no records, which is a count, not a failure.
    escreve(ficheiro, QByteArray());
    EXPECT_EQ(numero_registos_ficheiro(82, ficheiro), 0);
    EXPECT_TRUE(ui.mensagens.empty());

    // 411 bytes is not a multiple of 82, so no count is returned and the file name is logged.
    escreve(ficheiro, QByteArray(82 * 5 + 1, 'x'));
    EXPECT_EQ(numero_registos_ficheiro(82, ficheiro), std::nullopt);
    const QString errado =
        QStringLiteral("Numero de registos no ficheiro ") + ficheiro + QStringLiteral(" errado!");
    EXPECT_TRUE(linhas_log().contains(errado));

    const QString falta = app(QStringLiteral("TRANSFER/nao_existe.for"));
    EXPECT_EQ(numero_registos_ficheiro(82, falta), std::nullopt);
    EXPECT_TRUE(linhas_log().contains(QStringLiteral("FUNCAO numero_registos_ficheiro :") + falta +
                                      QStringLiteral(" FICHEIRO INEXISTENTE (NAO FOI TRANSFERIDO)")));

    // A record length of zero is refused instead of dividing by it.
    EXPECT_EQ(numero_registos_ficheiro(0, ficheiro), std::nullopt);

    // The user sees the apology text of type 999 for each of the three failures.
    ASSERT_EQ(ui.mensagens.size(), 3u);
    for (const auto& m : ui.mensagens)
        EXPECT_EQ(m.texto,
                  QStringLiteral("Pedimos desculpa. Neste momento não podemos satisfazer o seu pedido."));
}

} // namespace
} // namespace quorvel::banking
