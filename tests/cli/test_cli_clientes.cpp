/*
 * Drives the clientes command of quorvel-cli against a test database, importing client CSV files
 * and listing them back. Each run first saves the user's bank network, then starts the program
 * with clientes put before the given arguments. importa writes the fixed header plus the given
 * lines to one temporary file and runs importar on it. credor sets the creditor identification of
 * company 1, which decides whether references are checked and normalised, and clientes reads the
 * stored rows back for comparison.
 */
#include "app/Config.h"
#include "parties/TerceirosTeste.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace quorvel;
using quorvel::testes::TerceirosTest;

namespace {

const QByteArray cabecalho = "Codigo;nome;morada;cpostal;cpostal2;localidade;pais;referencia1;"
                             "referenciaNormalizada;referencia2;importancia;banco;balcao;conta;chdgt;"
                             "act_economica\r\n";

class CliClientes : public TerceirosTest {
protected:
    struct Saida {
        int codigo;
        QByteArray out;
        QString err;
    };
    // The network is saved before every run, so a test can call corre without preparing it; a
    // failed save is recorded, but the program still starts.
    Saida corre(const QStringList& args) {
        EXPECT_TRUE(quorvel::app::grava_rede_utilizador(QStringLiteral("VRZ")));
        QProcess p;
        p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        p.start(QStringLiteral(QUORVEL_CLI_PATH), QStringList{QStringLiteral("clientes")} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
    }
    Saida importa(const QByteArray& linhas, bool actualizar = false) {
        const QString f = app(QStringLiteral("TMP/clientes.csv"));
        escreve(f, cabecalho + linhas);
        return corre(actualizar ? QStringList{QStringLiteral("importar"), QStringLiteral("--actualizar"), f}
                                : QStringList{QStringLiteral("importar"), f});
    }
    // Writes the creditor identification of company 1 straight into the database, before any
    // import that should be judged under it.
    void credor(const QString& id) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        ASSERT_TRUE(
            bd.ExecutarCmd(QStringLiteral("update empresas set Id_Cred = ? where CodigoEmpr = 1"), {id}));
    }
    // A client line with a right NIB; normalizada is what the file says of the normalised reference.
    static QByteArray linha(const QByteArray& codigo, const QByteArray& nome, const QByteArray& referencia,
                            const QByteArray& normalizada = "") {
        // The check digits are computed for the fixed bank, branch and account, so every line
        // passes the NIB check and only its reference can make it fail.
        const QByteArray cd = banking::calcula_nib(QStringLiteral("0035000112345678901")).toLatin1();
        return codigo + ";" + nome + ";Rua d'Ouro;1100;;Lisboa;Portugal;" + referencia + ";" + normalizada +
               ";R'2;12,5;0035;0001;12345678901;" + cd + ";Comércio\r\n";
    }
    static QStringList clientes() {
        return linhas(QStringLiteral("clientes"),
                      QStringLiteral("nome || '|' || referencia1 || '|' || "
                                     "referenciaNormalizada || '|' || referencia2"));
    }
};

// Under a creditor identification the normalised reference is computed, whatever the file says;
// what listar --csv writes (the stored form after a change of code included) is read back by
// importar --actualizar without a change.
TEST_F(CliClientes, ImportComputesTheNormalisedReferenceAndRoundTrips) {
    credor(QStringLiteral("123456"));
    // The first line's normalised reference, 99999999999, is ignored. With the creditor
    // identification 123456, the reference 123 is stored as 00000012348 and 5 as 00000000514,
    // while an empty reference leaves it empty.
    auto s = importa(linha("C1", "D'Almeida", "123", "99999999999") + linha("C'2", "Conceição", "5") +
                     linha("C3", "Sem Referência", ""));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QByteArray("Inseridos: 3\nActualizados: 0\n"));
    EXPECT_EQ(clientes(), (QStringList{QStringLiteral("C'2|1|Conceicao|5|00000000514|R'2"),
                                       QStringLiteral("C1|1|D'Almeida|123|00000012348|R'2"),
                                       QStringLiteral("C3|1|Sem Referência|||R'2")}));
    {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        // A seventeen-digit reference is written past the importer, so that --actualizar later
        // computes 12345678909 for it from what listar exported.
        ASSERT_TRUE(bd.ExecutarCmd(QStringLiteral("update clientes set referencia1 = ? where codigo = ?"),
                                   {QStringLiteral("12345678901123456"), QStringLiteral("C3")}));
    }

    const auto exportado = corre({QStringLiteral("listar"), QStringLiteral("--csv")});
    ASSERT_EQ(exportado.codigo, 0);
    EXPECT_TRUE(exportado.out.startsWith("\xEF\xBB\xBF" + cabecalho));
    // The export writes the empty second postal code as 000 and the amount 12,5 as 12,50.
    EXPECT_TRUE(exportado.out.contains(
        "\r\nC'2;Conceicao;Rua d'Ouro;1100;000;Lisboa;Portugal;5;00000000514;R'2;12,50;"));
    const QString f = app(QStringLiteral("TMP/exportado.csv"));
    escreve(f, exportado.out);
    s = corre({QStringLiteral("importar"), QStringLiteral("--actualizar"), f});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QByteArray("Inseridos: 0\nActualizados: 3\n"));
    const QStringList depois = clientes();
    EXPECT_EQ(depois.value(2), QStringLiteral("C3|1|Sem Referência|12345678901123456|12345678909|R'2"));
    // The second export differs from the first only in the normalised reference C3 now has.
    EXPECT_EQ(corre({QStringLiteral("listar"), QStringLiteral("--csv")}).out,
              QByteArray(exportado.out).replace(";12345678901123456;;", ";12345678901123456;12345678909;"));

    const auto tabela = corre({QStringLiteral("listar")});
    EXPECT_EQ(tabela.codigo, 0);
    EXPECT_TRUE(QString::fromUtf8(tabela.out).contains(QStringLiteral("Referência Normalizada")));
}

// Letters under a creditor identification, a reference another client keeps, one an earlier
// line takes: each refused line named, nothing written.
TEST_F(CliClientes, RefusedReferencesWriteNothing) {
    credor(QStringLiteral("123456"));
    ASSERT_EQ(importa(linha("C1", "Primeiro", "123")).codigo, 0);
    const auto s =
        importa(linha("C2", "Letras", "12A") + linha("C3", "Repetida", "123") + linha("C4", "Nova", "999") +
                linha("C5", "Nova Outra Vez", " 999") + linha("C6", "Longa", "123456789012"));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("linha 2: Referência Interna: só são aceites algarismos.\n"
                                    "linha 3: O Número de Autorização já existe associado a outro registo.\n"
                                    "linha 5: O Número de Autorização já existe associado a outro registo.\n"
                                    "linha 6: Referência Interna: no máximo 11 caracteres.\n"
                                    "Nada foi gravado: 4 linha(s) recusada(s).\n"));
    EXPECT_EQ(clientes().size(), 1);

    // The client's own reference, updated, is no repetition.
    const auto a = importa(linha("C1", "Primeiro Alterado", "123"), true);
    EXPECT_EQ(a.codigo, 0) << a.err.toStdString();
    EXPECT_EQ(clientes(), QStringList{QStringLiteral("C1|1|Primeiro Alterado|123|00000012348|R'2")});
}

// Without a creditor identification the reference is free text and the normalised reference is
// kept as the file gives it.
TEST_F(CliClientes, WithoutACreditorIdentificationTheFileIsTakenAsItIs) {
    const auto s = importa(linha("C1", "Livre", "AB-12/x", "11111111111") + linha("C2", "Outro", "ab-12/x"));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(clientes(), (QStringList{QStringLiteral("C1|1|Livre|AB-12/x|11111111111|R'2"),
                                       QStringLiteral("C2|1|Outro|ab-12/x||R'2")}));
    const auto r = importa(linha("C3", "Repetida", "AB-12/x"));
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.err, QStringLiteral("linha 2: O Número de Autorização já existe associado a outro registo.\n"
                                    "Nada foi gravado: 1 linha(s) recusada(s).\n"));
}

// The normalised reference is computed, so a file may leave its column out.
TEST_F(CliClientes, TheNormalisedReferenceColumnMayBeLeftOut) {
    credor(QStringLiteral("123456"));
    const QString f = app(QStringLiteral("TMP/sem_normalizada.csv"));
    // The header loses referenciaNormalizada and the line loses its empty field, so both keep
    // fifteen columns.
    escreve(f, QByteArray(cabecalho).replace("referenciaNormalizada;", "") +
                   linha("C1", "Primeiro", "123").replace(";123;;", ";123;"));
    const auto s = corre({QStringLiteral("importar"), f});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(clientes(), QStringList{QStringLiteral("C1|1|Primeiro|123|00000012348|R'2")});
}

} // namespace
