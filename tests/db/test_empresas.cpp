/*
 * Tests the company functions of db::Empresas in two groups. The first is the pure checks on a
 * designation and a creditor identification. The second is the database operations that insert,
 * change, activate and delete companies. The database tests build their starting rows through the
 * BaseEmpresas helpers (empresa, executa, recusa, bloqueia), open a connection, and then check the
 * rows with linhas, the messages collected in ui and the lines written to the log. Tests guarded
 * by SO_FICHEIRO depend on the Activa flags, which the guard's text says mark the active company
 * only on a local file.
 */
#include "db/BaseEmpresas.h"

#include "db/Empresas.h"
#include "db/Resultados.h"

using namespace quorvel;
using namespace quorvel::testes;

namespace {

// Adds nothing to BaseEmpresas; it only gives these tests their own fixture name.
class Companies : public BaseEmpresas {};

// A designation that is empty after trimming fails first, whatever the identification. Otherwise a
// blank identification passes, and any other must be exactly six digits once trimmed. So "12345",
// "12a456" and "1234567" are incomplete, while " 123456 " is correct.
TEST(CompanyCheck, DesignationAndCreditorIdentification) {
    struct Caso {
        const char* designacao;
        const char* id_cred;
        db::VerificacaoEmpresa esperado;
    };
    const Caso casos[] = {
        {"", "", db::VerificacaoEmpresa::SemDesignacao},
        {"   ", "123456", db::VerificacaoEmpresa::SemDesignacao},
        {"Firma", "", db::VerificacaoEmpresa::Correcta},
        {"Firma", "  ", db::VerificacaoEmpresa::Correcta},
        {"Firma", "1", db::VerificacaoEmpresa::IdCredIncompleta},
        {"Firma", "12345", db::VerificacaoEmpresa::IdCredIncompleta},
        {"Firma", " 12345 ", db::VerificacaoEmpresa::IdCredIncompleta},
        {"Firma", "123456", db::VerificacaoEmpresa::Correcta},
        {"Firma", " 123456 ", db::VerificacaoEmpresa::Correcta},
        {"Firma", "12a456", db::VerificacaoEmpresa::IdCredIncompleta},
        {"Firma", "1234567", db::VerificacaoEmpresa::IdCredIncompleta},
    };
    // Each case streams both inputs on failure, so the failing row of the table can be identified.
    for (const Caso& c : casos)
        EXPECT_EQ(db::verifica_empresa(QString::fromUtf8(c.designacao), QString::fromUtf8(c.id_cred)),
                  c.esperado)
            << c.designacao << "/" << c.id_cred;
    EXPECT_EQ(db::mensagem_empresa(db::VerificacaoEmpresa::SemDesignacao),
              QStringLiteral("Introduza o nome da Empresa."));
    EXPECT_EQ(db::mensagem_empresa(db::VerificacaoEmpresa::IdCredIncompleta),
              QStringLiteral("O nº de identificação tem de ter 6 dígitos."));
    // valor_id_cred turns a blank identification into the text Null and trims anything else. That
    // text is what the Id_Cred column ends up holding, as the later tests read it back.
    EXPECT_EQ(db::valor_id_cred(QStringLiteral("  ")), QStringLiteral("Null"));
    EXPECT_EQ(db::valor_id_cred(QStringLiteral(" 123456")), QStringLiteral("123456"));
}

// Inserting trims the designation, stores Null for the missing identification, clears the former
// company's Activa flag and sets the new company's flag.
TEST_F(Companies, InsertingMakesTheNewCompanyTheOnlyActiveOne) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    empresa(QStringLiteral("Antiga"), QStringLiteral("111111"), true);
    auto bd = ligacao();
    EXPECT_EQ(
        db::GRAVA_EMPRESA(*bd, QStringLiteral("INSERIR"), {}, QStringLiteral(" Sapataria D'Almeida "), {}),
        db::dados_feito);
    EXPECT_EQ(
        linhas(QStringLiteral("select DesignacaoEmpr, Id_Cred, Activa from empresas order by CodigoEmpr")),
        (QStringList{QStringLiteral("Antiga|111111|0"), QStringLiteral("Sapataria D'Almeida|Null|1")}));
    // lista_empresas returns the companies in code order. A Null identification appears as 12
    // spaces and Activa as Sim or Não. linha_invisivel packs a row into a hidden line that
    // le_linha_invisivel reads back to the same designation.
    const auto lista = db::lista_empresas(*bd);
    ASSERT_TRUE(lista.has_value());
    ASSERT_EQ(lista->size(), 2u);
    EXPECT_EQ((*lista)[1].id_cred, QString(12, u' '));
    EXPECT_EQ((*lista)[1].activa, QStringLiteral("Sim"));
    EXPECT_EQ((*lista)[0].activa, QStringLiteral("Não"));
    EXPECT_EQ(db::le_linha_invisivel(db::linha_invisivel((*lista)[1])).designacao,
              QStringLiteral("Sapataria D'Almeida"));
    EXPECT_TRUE(ui.mensagens.empty());
}

// ALTERAR keeps the company code. An empty identification is stored as Null, which id_cred_empresa
// reports back as an empty string; a real one is returned unchanged.
TEST_F(Companies, ChangingKeepsTheCodeAndStoresNullForAnEmptyIdentification) {
    const QString codigo = empresa(QStringLiteral("Firma"), QStringLiteral("123456"), true);
    auto bd = ligacao();
    EXPECT_EQ(db::GRAVA_EMPRESA(*bd, QStringLiteral("ALTERAR"), codigo, QStringLiteral("O'Neill & Filhos"),
                                QString()),
              db::dados_feito);
    EXPECT_EQ(linhas(QStringLiteral("select CodigoEmpr, DesignacaoEmpr, Id_Cred from empresas")),
              QStringList{codigo + QStringLiteral("|O'Neill & Filhos|Null")});
    EXPECT_EQ(db::id_cred_empresa(*bd, codigo), QString());
    EXPECT_EQ(db::GRAVA_EMPRESA(*bd, QStringLiteral("ALTERAR"), codigo, QStringLiteral("O'Neill & Filhos"),
                                QStringLiteral("654321")),
              db::dados_feito);
    EXPECT_EQ(db::id_cred_empresa(*bd, codigo), QStringLiteral("654321"));
}

// Activation goes by code, so of two companies with the same designation only b becomes active and
// a is cleared. An unknown code and an empty code both give not found, but only the empty code
// shows a message.
TEST_F(Companies, ActivationMakesOneActiveByCode) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    const QString a = empresa(QStringLiteral("Mesma"), QStringLiteral("Null"), true);
    const QString b = empresa(QStringLiteral("Mesma"), QStringLiteral("222222"), false);
    auto bd = ligacao();
    EXPECT_EQ(db::ActivaEmpresa(*bd, b), db::dados_feito);
    EXPECT_EQ(linhas(QStringLiteral("select CodigoEmpr, Activa from empresas order by CodigoEmpr")),
              (QStringList{a + QStringLiteral("|0"), b + QStringLiteral("|1")}));
    // Same designation, each its own creditor identification.
    EXPECT_EQ(db::id_cred_empresa(*bd, a), QString());
    EXPECT_EQ(db::id_cred_empresa(*bd, b), QStringLiteral("222222"));
    EXPECT_EQ(db::ActivaEmpresa(*bd, QStringLiteral("999")), db::dados_nao_encontrado);
    EXPECT_EQ(db::ActivaEmpresa(*bd, QString()), db::dados_nao_encontrado);
    EXPECT_EQ(ui.textos(), QStringList{QStringLiteral("codigo de empresa vazio")});
}

// Each company gets one client, supplier, staff member and account, so the check can show which
// rows belong to whom.
TEST_F(Companies, DeletionRemovesItsPartiesAndKeepsAccountsAndOtherCompanies) {
    const QString a = empresa(QStringLiteral("Apagar"), QStringLiteral("Null"), true);
    const QString b = empresa(QStringLiteral("Ficar"), QStringLiteral("Null"), false);
    for (const QString& c : {a, b}) {
        executa(QStringLiteral("insert into clientes (Codigo, nome, CodigoEmpr) values ('C1', 'Cliente', ?)"),
                {c.toInt()});
        executa(
            QStringLiteral("insert into fornecedores (Codigo, nome, CodigoEmpr) values ('F1', 'Forn', ?)"),
            {c.toInt()});
        executa(QStringLiteral("insert into pessoal (Codigo, nome, CodigoEmpr) values ('P1', 'Emp', ?)"),
                {c.toInt()});
        executa(QStringLiteral(
                    "insert into contas (Banco, Balcao, Conta, ChCkd, CodigoEmpr) values ('0901', '0000', "
                    "'00000000001', '00', ?)"),
                {c.toInt()});
    }
    auto bd = ligacao();
    // Deleting a removes its clients, suppliers and staff but leaves its account row and
    // everything of b. A second delete of the same code reports not found.
    EXPECT_EQ(db::EliminarEmpresas(*bd, a), db::dados_feito);
    EXPECT_EQ(linhas(QStringLiteral("select CodigoEmpr from empresas")), QStringList{b});
    for (const char* t : {"clientes", "fornecedores", "pessoal"})
        EXPECT_EQ(linhas(QStringLiteral("select CodigoEmpr from ") + QLatin1String(t)), QStringList{b}) << t;
    EXPECT_EQ(linhas(QStringLiteral("select CodigoEmpr from contas order by CodigoEmpr")),
              (QStringList{a, b}));
    EXPECT_EQ(db::EliminarEmpresas(*bd, a), db::dados_nao_encontrado);
}

// recusa makes the database refuse deletes on pessoal, which the comment below places third of
// four. The earlier deletions have therefore already run, and every table still holding a shows
// that they are undone together.
TEST_F(Companies, DeletionFailingMidwayLeavesEverything) {
    const QString a = empresa(QStringLiteral("Apagar"), QStringLiteral("Null"), true);
    executa(QStringLiteral("insert into clientes (Codigo, nome, CodigoEmpr) values ('C1', 'Cliente', ?)"),
            {a.toInt()});
    executa(QStringLiteral("insert into fornecedores (Codigo, nome, CodigoEmpr) values ('F1', 'Forn', ?)"),
            {a.toInt()});
    executa(QStringLiteral("insert into pessoal (Codigo, nome, CodigoEmpr) values ('P1', 'Emp', ?)"),
            {a.toInt()});
    // The third of the four deletions is refused.
    recusa(QStringLiteral("DELETE"), QStringLiteral("pessoal"));
    auto bd = ligacao();
    EXPECT_EQ(db::EliminarEmpresas(*bd, a), db::dados_falha);
    for (const char* t : {"empresas", "clientes", "fornecedores", "pessoal"})
        EXPECT_EQ(linhas(QStringLiteral("select CodigoEmpr from ") + QLatin1String(t)), QStringList{a}) << t;
    EXPECT_TRUE(linhas_log().contains(
        QStringLiteral("Erro na eliminação do registo:<DELETE FROM pessoal where codigoempr=") + a + u'>'))
        << linhas_log().join(u'\n').toStdString();
    // Exactly one message reaches the user: titled Atenção, with the generic refusal text followed
    // by the reason.
    ASSERT_EQ(ui.mensagens.size(), 1u);
    EXPECT_EQ(ui.mensagens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(ui.mensagens[0].texto.startsWith(QStringLiteral(
        "Não foi possível gravar as alterações na Base de Dados: os dados não foram aceites (recusado")))
        << ui.mensagens[0].texto.toStdString();
}

// While the database is locked, insert, change, activation and delete each return dados_falha and
// show the save warning once. After liberta(), both companies and their flags are as before, and
// the failed change is logged with its update statement inlined.
TEST_F(Companies, LockedDatabaseRefusesEveryChangeAndSaysWhy) {
    SO_FICHEIRO("the Activa flags are the active company only on a local file");
    const QString a = empresa(QStringLiteral("Uma"), QStringLiteral("Null"), true);
    const QString b = empresa(QStringLiteral("Outra"), QStringLiteral("Null"), false);
    bloqueia();
    auto bd = ligacao();
    EXPECT_EQ(db::GRAVA_EMPRESA(*bd, QStringLiteral("INSERIR"), {}, QStringLiteral("Nova"), {}),
              db::dados_falha);
    EXPECT_EQ(db::GRAVA_EMPRESA(*bd, QStringLiteral("ALTERAR"), a, QStringLiteral("Mudada"), {}),
              db::dados_falha);
    EXPECT_EQ(db::ActivaEmpresa(*bd, b), db::dados_falha);
    EXPECT_EQ(db::EliminarEmpresas(*bd, a), db::dados_falha);
    EXPECT_EQ(ui.textos(), QStringList(4, aviso_gravacao));
    liberta();
    EXPECT_EQ(linhas(QStringLiteral("select DesignacaoEmpr, Activa from empresas order by CodigoEmpr")),
              (QStringList{QStringLiteral("Uma|1"), QStringLiteral("Outra|0")}));
    EXPECT_TRUE(linhas_log().contains(
        QStringLiteral("Erro ao inserir o registo! <update empresas set designacaoempr='Mudada', "
                       "id_cred='Null' where codigoEmpr=") +
        a + u'>'))
        << linhas_log().join(u'\n').toStdString();
}

} // namespace
