#include "sdd/Clientes.h"

#include "support/Fixture.h"

#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "parties/CsvTerceiros.h"
#include "parties/Terceiros.h"

#include <gtest/gtest.h>

namespace quorvel::sdd {
namespace {

const QString id = QStringLiteral("123456");

TEST(ClientReference, ReadBackAsTheScreenShowsIt) {
    struct Caso {
        const char* guardada;
        const char* id_cred;
        const char* lida;
    };
    const Caso casos[] = {
        {" 12345678901123456 ", "123456", "12345678901"}, // reference then identifier (change of code)
        {"123456", "123456", ""},                         // the identifier alone: no reference
        {"123", "123456", "123"},
        {"ABCDEFGHIJKLMNOPQRSTUV", "", "ABCDEFGHIJKLMNOPQRST"},
        {"123456", "", "123456"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardada);
        EXPECT_EQ(referencia_interna_lida(QString::fromLatin1(c.guardada), QString::fromLatin1(c.id_cred)),
                  QString::fromLatin1(c.lida));
    }
}

// The list's "Referência Normalizada" cell: the stored value when it is whole, else computed
// from the reference's first 9 characters (check digits: 98 - (N x 100 mod 97)).
TEST(ClientReference, ListCellComputedOnlyWhenTheStoredValueIsMissing) {
    struct Caso {
        const char* referencia1;
        const char* guardada;
        const char* celula;
    };
    const Caso casos[] = {
        {"123", "", "00000012348"},
        {"123", "1234", "00000012348"},        // not 11 characters: computed
        {"123", "99999999999", "99999999999"}, // whole: shown as stored
        {"1234567890123", "", "12345678909"},  // only the first 9 count
        {"", "", ""},                          // nine zeros: the stored value
        {"000000000", "", ""},
        {"12A", "", ""}, // cannot be computed: empty, no message
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.referencia1);
        EXPECT_EQ(
            normalizada_para_lista(QString::fromLatin1(c.referencia1), QString::fromLatin1(c.guardada), id),
            QString::fromLatin1(c.celula));
    }
    std::vector<QStringList> linhas{QStringLiteral("C1|Nome||||||123|||0,00").split(u'|')};
    completa_linhas_clientes(linhas, QString());
    EXPECT_EQ(linhas[0][8], QString());
    completa_linhas_clientes(linhas, id);
    EXPECT_EQ(linhas[0][8], QStringLiteral("00000012348"));
}

TEST(ClientReference, FileValuesCheckedAndNormalised) {
    struct Caso {
        const char* referencia1;
        const char* id_cred;
        const char* normalizada_lida; // what the file brings in the normalised column
        const char* erro;
        const char* normalizada;
    };
    const Caso casos[] = {
        {"5", "123456", "", "", "00000000514"},
        {"123", "123456", "99999999999", "", "00000012348"}, // computed over what the file says
        {"12345678901", "123456", "", "", "12345678909"},
        {"12345678901123456", "123456", "", "", "12345678909"}, // the stored form after a change of code
        {"123456", "123456", "", "", ""},                       // the identifier alone
        {"", "123456", "11111111111", "", ""},
        {"123456789012", "123456", "", "Referência Interna: no máximo 11 caracteres.", ""},
        {"12345678901654321", "123456", "", "Referência Interna: no máximo 11 caracteres.", ""},
        {"12A", "123456", "", "Referência Interna: só são aceites algarismos.", ""},
        {"5", "1234567890", "", "Não foi possível normalizar a referência introduzida.", ""},
        {"AB-12", "", "11111111111", "", "11111111111"}, // no identifier: as the file says
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.referencia1);
        parties::Registo r;
        r.referencia1 = QString::fromLatin1(c.referencia1);
        r.referencia_normalizada = QString::fromLatin1(c.normalizada_lida);
        EXPECT_EQ(completa_cliente(r, QString::fromLatin1(c.id_cred)), QString::fromUtf8(c.erro));
        if (!*c.erro) {
            EXPECT_EQ(r.referencia_normalizada, QString::fromLatin1(c.normalizada));
        }
    }
}

// The import's rule of unique references, on the state the file leaves: a reference kept by a
// client the file does not touch, or taken by an earlier line, refuses the line; two clients
// exchanging references in one file are accepted.
class ClientImport : public testes::QuorvelTest {
protected:
    void SetUp() override {
        QuorvelTest::SetUp();
        ASSERT_TRUE(banking::carrega_tabelas());
    }
};

TEST_F(ClientImport, RepeatedReferencesAreRefused) {
    const QByteArray cabecalho = "Codigo;nome;morada;cpostal;cpostal2;localidade;pais;referencia1;"
                                 "referenciaNormalizada;referencia2;importancia;banco;balcao;conta;chdgt;"
                                 "act_economica\r\n";
    const QByteArray cd = banking::calcula_nib(QStringLiteral("0035000112345678901")).toLatin1();
    const auto linha = [&](const char* codigo, const char* ref) {
        return QByteArray(codigo) + ";Nome;;;;;;" + ref + ";;;1;0035;0001;12345678901;" + cd + ";\r\n";
    };
    const QHash<QString, QString> existentes{{QStringLiteral("a"), QStringLiteral("111")},
                                             {QStringLiteral("b"), QStringLiteral("222")}};
    parties::RegrasImportacao regras;
    regras.referencias = &existentes;
    regras.id_cred = id;
    const QSet<QString> codigos{QStringLiteral("a"), QStringLiteral("b")};

    auto imp = parties::le_importacao(parties::tabela_clientes(),
                                      cabecalho + linha("N1", "111") + linha("N2", "333") +
                                          linha("N3", "333") + linha("N4", "123456") + linha("N5", "123456"),
                                      false, codigos, {}, regras);
    ASSERT_EQ(imp.recusadas.size(), 2u);
    EXPECT_EQ(imp.recusadas[0].linha, 2);
    EXPECT_EQ(imp.recusadas[0].mensagem, parties::msg_autorizacao_repetida);
    EXPECT_EQ(imp.recusadas[1].linha, 4);
    EXPECT_EQ(imp.linhas, (std::vector<int>{3, 5, 6}));

    imp =
        parties::le_importacao(parties::tabela_clientes(), cabecalho + linha("A", "222") + linha("B", "111"),
                               true, codigos, {}, regras);
    EXPECT_TRUE(imp.recusadas.empty());
    EXPECT_EQ(imp.registos.size(), 2u);
}

} // namespace
} // namespace quorvel::sdd
