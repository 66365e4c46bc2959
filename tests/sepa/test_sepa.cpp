#include "parties/TerceirosTeste.h"
#include "support/FicheirosTeste.h"

#include "app/Encoding.h"
#include "sepa/ConversaoSepa.h"
#include "sepa/EsquemaSepa.h"
#include "sepa/ExportacaoSepa.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace quorvel;
using quorvel::testes::TerceirosTest;

namespace {

const QString credor = QStringLiteral("123456");

QByteArray dados_teste(const QString& relativo) {
    QFile f(QStringLiteral(QUORVEL_TEST_DATA) + u'/' + relativo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fixed creation time, so the whole message can be compared.
sepa::OpcoesSepa opcoes() {
    sepa::OpcoesSepa o;
    o.criacao = QDateTime(QDate(2026, 12, 13), QTime(15, 30, 45, 120));
    return o;
}

db::EmpresaActiva empresa(const QString& id_cred = credor) {
    db::EmpresaActiva e;
    e.existe = true;
    e.codigo = QStringLiteral("1");
    e.designacao = QStringLiteral("Alfa");
    e.id_cred = id_cred;
    return e;
}

// The detail of a PS2 file with its amount (cents) and references replaced.
QByteArray com_detalhe(QByteArray ficheiro, int detalhe, const QByteArray& importancia13,
                       const QByteArray& ref1 = {}, const QByteArray& ref2 = {}) {
    const qsizetype inicio = qsizetype(detalhe) * 82;
    ficheiro.replace(inicio + 30, 13, importancia13);
    if (!ref1.isNull())
        ficheiro.replace(inicio + 43, 20, ref1.leftJustified(20, ' ', true));
    if (!ref2.isNull())
        ficheiro.replace(inicio + 63, 15, ref2.leftJustified(15, ' ', true));
    return ficheiro;
}

// The trailer's count and total put right after details changed.
QByteArray com_totais(QByteArray ficheiro) {
    const qsizetype n = ficheiro.size() / 82 - 2;
    qint64 total = 0;
    for (qsizetype i = 1; i <= n; ++i)
        total += ficheiro.mid(i * 82 + 30, 13).toLongLong();
    const qsizetype t = (n + 1) * 82;
    ficheiro.replace(t + 15, 14, QByteArray::number(n).rightJustified(14, '0'));
    ficheiro.replace(t + 29, 13, QByteArray::number(total).rightJustified(13, '0'));
    return ficheiro;
}

class Sepa : public TerceirosTest {
protected:
    void SetUp() override {
        TerceirosTest::SetUp();
        define_id_cred(credor);
    }
    // A party of company 1 with the fixtures' account 0035 0001 12345678901.
    void terceiro(const parties::Tabela& t, const QString& codigo, const QString& nome) {
        db::clsBaseDados bd;
        ASSERT_TRUE(abre(bd));
        parties::Registo r = registo(codigo, nome);
        if (&t == &parties::tabela_clientes())
            r.referencia1.clear();
        ASSERT_TRUE(parties::grava_registo(bd, t, 1, r, QString()).gravado);
    }
    sepa::ConversaoSepa converte(const QByteArray& dados, const sepa::OpcoesSepa& o = opcoes(),
                                 const db::EmpresaActiva& e = empresa()) {
        db::clsBaseDados bd;
        EXPECT_TRUE(abre(bd));
        return sepa::converte_ps2(dados, QStringLiteral("261214001.for"), e, o, [&](orders::TipoOrdem tipo) {
            return sepa::le_nomes_por_nib(bd, tipo, 1);
        });
    }
};

// Each kind of order file becomes its message, which passes the message's schema and is the
// committed one: amounts with a point, sums and counts as the trailer's, names from the
// company's parties, SALA for salaries, the mandate and creditor identifier for collections.
TEST_F(Sepa, EachKindOfOrderFileBecomesItsCommittedMessage) {
    terceiro(parties::tabela_fornecedores(), QStringLiteral("F1"), QStringLiteral("Conceição & Irmã, Lda"));
    terceiro(parties::tabela_pessoal(), QStringLiteral("P1"), QStringLiteral("Maria d'Ávila"));
    terceiro(parties::tabela_clientes(), QStringLiteral("C1"), QStringLiteral("Lojas Ção"));
    sepa::OpcoesSepa o = opcoes();
    o.data_assinatura = QDate(2020, 5, 4);
    o.bic = QStringLiteral("BANKPTPL");
    for (const auto& [ps2, xml, tipo, transaccoes, soma] :
         {std::tuple{"ordens/fornecedores.for", "sepa/fornecedores.xml", sepa::TipoMensagem::Transferencia, 2,
                     "1000012.51"},
          std::tuple{"ordens/salarios.sal", "sepa/salarios.xml", sepa::TipoMensagem::Transferencia, 1,
                     "950.00"},
          std::tuple{"ordens/cobrancas.cob", "sepa/cobrancas.xml", sepa::TipoMensagem::Debito, 2, "12.25"}}) {
        SCOPED_TRACE(ps2);
        const sepa::ConversaoSepa c = converte(dados_teste(QLatin1String(ps2)), o);
        ASSERT_TRUE(c.ok()) << c.erro.toStdString();
        EXPECT_EQ(c.documento.tipo, tipo);
        EXPECT_EQ(qsizetype(c.documento.transacoes.size()), transaccoes);
        EXPECT_EQ(sepa::montante_sepa(c.documento.total), QLatin1String(soma));
        const QByteArray mensagem = sepa::xml_sepa(c.documento);
        const sepa::ValidacaoEsquema v = sepa::valida_esquema(mensagem, tipo);
        EXPECT_TRUE(v.valido) << v.erros.join(u'\n').toStdString();
        testes::compara_com_esperado(QLatin1String(xml), mensagem);
    }
}

// What had to change or be assumed is reported, record by record: accents and "ç" in names,
// a NIB of no party (NOTPROVIDED), a NIB of two parties, the dates and the BIC.
TEST_F(Sepa, ReportNamesEveryChangeAndAssumption) {
    terceiro(parties::tabela_fornecedores(), QStringLiteral("F1"), QStringLiteral("Conceição € Irmã"));
    terceiro(parties::tabela_fornecedores(), QStringLiteral("F2"), QStringLiteral("Outro"));
    QByteArray ficheiro = dados_teste(QStringLiteral("ordens/fornecedores.for"));
    // The second detail goes to an account no supplier has.
    const QByteArray conta = "0035000198765432101";
    ficheiro.replace(2 * 82 + 9, 19, conta);
    ficheiro.replace(2 * 82 + 28, 2, banking::calcula_nib(QString::fromLatin1(conta)).toLatin1());
    sepa::OpcoesSepa o = opcoes();
    o.data_execucao = QDate(2026, 12, 16);
    const sepa::ConversaoSepa c = converte(ficheiro, o);
    ASSERT_TRUE(c.ok()) << c.erro.toStdString();
    const QStringList esperado{
        QStringLiteral(
            "Data de execução: 2026-12-16, a indicada (a data de processamento do ficheiro é 2026-12-14)"),
        QStringLiteral("Sem BIC: o banco da empresa é identificado só pelo IBAN (NOTPROVIDED)"),
        QStringLiteral("Registo 1, nome do ordenante: «&» passou a espaço"),
        QStringLiteral("Registo 2, nome: «ç» passou a «c»; «ã» passou a «a»; «€» passou a espaço"),
        QStringLiteral(
            "Registo 2: o NIB 003500011234567890148 é de 2 fornecedores; usado o nome do fornecedor F1"),
        QStringLiteral(
            "Registo 3: o NIB 003500019876543210132 não é de nenhum fornecedor da empresa; nome assumido "
            "«NOTPROVIDED»"),
    };
    EXPECT_EQ(c.relatorio, esperado) << c.relatorio.join(u'\n').toStdString();
    EXPECT_EQ(c.documento.transacoes[0].nome, QStringLiteral("Conceicao   Irma"));
    EXPECT_EQ(c.documento.data, QDate(2026, 12, 16));

    // A date before today (the test clock's 2026-12-10) is kept, and told.
    o.data_execucao = QDate(2026, 12, 9);
    EXPECT_TRUE(converte(ficheiro, o)
                    .relatorio.contains(QStringLiteral(
                        "A data de execução 2026-12-09 já passou: o banco pode recusar a mensagem")));
}

// Nothing is made of a file the bank would refuse or that cannot become a message, and the
// refusal names the record or what is missing.
TEST_F(Sepa, RefusesWhatCannotBecomeAGoodMessage) {
    const QByteArray fornecedores = dados_teste(QStringLiteral("ordens/fornecedores.for"));
    const QByteArray cobrancas = dados_teste(QStringLiteral("ordens/cobrancas.cob"));
    QByteArray nib_errado = fornecedores;
    nib_errado[82 + 28] = '9';
    QByteArray pte = fornecedores;
    // Escudos pass the validation only before 2002.
    pte.replace(30, 11, "PTE20011214");
    QByteArray dolares = fornecedores;
    dolares.replace(30, 3, "USD");
    QByteArray total_errado = fornecedores;
    total_errado[3 * 82 + 41] = '7';
    sepa::OpcoesSepa com_data = opcoes();
    com_data.data_assinatura = QDate(2020, 1, 1);
    sepa::OpcoesSepa assinatura_tardia = com_data;
    assinatura_tardia.data_assinatura = QDate(2027, 1, 1);
    struct Caso {
        const char* nome;
        QByteArray dados;
        sepa::OpcoesSepa opcoes;
        QString id_cred;
        sepa::Recusa recusa;
        const char* erro;
    };
    const Caso casos[] = {
        {"NIB errado", nib_errado, opcoes(), credor, sepa::Recusa::Conteudo, "não passa a validação PS2"},
        {"total errado", total_errado, opcoes(), credor, sepa::Recusa::Conteudo, "não passa a validação PS2"},
        {"vazio", QByteArray(), opcoes(), credor, sepa::Recusa::Conteudo, "não passa a validação PS2"},
        {"dólares", dolares, opcoes(), credor, sepa::Recusa::Conteudo,
         "Registo 1: a moeda do ficheiro é USD"},
        {"escudos", pte, opcoes(), credor, sepa::Recusa::Conteudo, "Registo 1: a moeda do ficheiro é PTE"},
        {"importância zero", com_totais(com_detalhe(fornecedores, 1, "0000000000000")), opcoes(), credor,
         sepa::Recusa::Conteudo, "Registo 2: a importância 0,00 não cabe numa mensagem SEPA"},
        {"importância acima do máximo SEPA", com_totais(com_detalhe(fornecedores, 2, "0100000000000")),
         opcoes(), credor, sepa::Recusa::Conteudo, "Registo 3: a importância 1000000000,00 não cabe"},
        {"cobrança sem identificação de credor", cobrancas, com_data, QString(), sepa::Recusa::Empresa,
         "não tem identificação de credor"},
        {"cobrança sem data de assinatura", cobrancas, opcoes(), credor, sepa::Recusa::Opcoes,
         "Indique a data de assinatura"},
        {"assinatura depois da cobrança", cobrancas, assinatura_tardia, credor, sepa::Recusa::Opcoes,
         "é posterior à data de cobrança"},
        {"referência interna em vez da normalizada", com_detalhe(cobrancas, 1, "0000000000500", "12345"),
         com_data, credor, sepa::Recusa::Conteudo,
         "Registo 2: a referência «12345» não é uma referência normalizada"},
        {"referência de outro credor", cobrancas, com_data, QStringLiteral("654321"), sepa::Recusa::Conteudo,
         "Registo 2: a referência «00001234548»"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const sepa::ConversaoSepa r = converte(c.dados, c.opcoes, empresa(c.id_cred));
        EXPECT_EQ(r.recusa, c.recusa);
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.erro))) << r.erro.toStdString();
    }
    // The validation behind the refusals showed no box: its findings are in the refusal.
    EXPECT_TRUE(ui.mensagens.empty()) << ui.textos().join(u'|').toStdString();
}

// Whatever the references and the parties' names hold (every Windows-1252 character, control
// bytes, characters outside it, the largest amounts), a converted file makes a message that
// passes its schema, with the trailer's count and sum.
TEST_F(Sepa, AnyTextAndAmountGivesAMessageThatPassesTheSchema) {
    QRandomGenerator aleatorio(20261213);
    const auto texto = [&](int n) {
        QString t;
        for (int i = 0; i < n; ++i) {
            const quint32 tipo = aleatorio.bounded(10);
            if (tipo < 6)
                t += QChar(char16_t(0x20 + aleatorio.bounded(0x5f))); // ASCII, & < > " ' included
            else if (tipo < 8)
                t += app::caracter_cp1252(uchar(0x80 + aleatorio.bounded(0x80)));
            else if (tipo < 9)
                // Control characters (no line end); a server's text cannot hold U+0000.
                t +=
                    QChar(char16_t((em_servidor() ? 1 : 0) + aleatorio.bounded(em_servidor() ? 0x09 : 0x0a)));
            else
                t += QStringLiteral("€😀");
        }
        return t;
    };
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    const int detalhes = 60;
    QByteArray ficheiro = dados_teste(QStringLiteral("ordens/fornecedores.for"));
    const QByteArray cabecalho = ficheiro.left(82), total = ficheiro.right(82);
    QByteArray corpo;
    for (int i = 0; i < detalhes; ++i) {
        const QString conta = QString::number(i + 1).rightJustified(11, u'0');
        const QString cd = banking::calcula_nib(QStringLiteral("00350001") + conta);
        // Names as an older database may hold them, past the screen's rules; some NIBs are
        // of no supplier.
        if (i % 7 != 0) {
            ASSERT_TRUE(bd.ExecutarCmd(
                QStringLiteral("insert into fornecedores (Codigo, nome, banco, balcao, conta, "
                               "chdgt, CodigoEmpr) values (?, ?, '0035', '0001', ?, ?, 1)"),
                {QStringLiteral("F%1").arg(i), texto(1 + int(aleatorio.bounded(25))), conta, cd}));
        }
        const qint64 importancia = i == 0 ? 99999999999LL : 1 + qint64(aleatorio.bounded(1000000000));
        QByteArray d = "PS2204000" + QByteArray("00350001") + conta.toLatin1() + cd.toLatin1() +
                       QByteArray::number(importancia).rightJustified(13, '0');
        // Reference 1 within what the validator takes for it.
        QByteArray ref1;
        const QByteArray permitidos = "Az09 .-\\|!#$%&/()=?+*_:,;<>'`\xAB\xBB\xB4";
        for (int k = 0; k < 20; ++k)
            ref1 += permitidos.at(int(aleatorio.bounded(permitidos.size())));
        d += ref1;
        d += app::para_cp1252(texto(15)).leftJustified(15, ' ', true);
        corpo += d.leftJustified(80, '0', true) + "\r\n";
    }
    const QByteArray dados = com_totais(cabecalho + corpo + total);
    const sepa::ConversaoSepa c = converte(dados);
    ASSERT_TRUE(c.ok()) << c.erro.toStdString() << '\n' << c.detalhes.join(u'\n').toStdString();
    ASSERT_EQ(int(c.documento.transacoes.size()), detalhes);
    const sepa::ValidacaoEsquema v = sepa::valida_esquema(sepa::xml_sepa(c.documento), c.documento.tipo);
    EXPECT_TRUE(v.valido) << v.erros.join(u'\n').toStdString();
}

// The schema check finds a message that breaks the schema (an element missing, an amount
// identifier too long, a cut document) and names the line.
TEST_F(Sepa, SchemaCheckFindsBrokenMessages) {
    const sepa::ConversaoSepa c = converte(dados_teste(QStringLiteral("ordens/fornecedores.for")));
    ASSERT_TRUE(c.ok());
    const QByteArray bom = sepa::xml_sepa(c.documento);
    ASSERT_TRUE(sepa::valida_esquema(bom, sepa::TipoMensagem::Transferencia).valido);
    QByteArray sem_devedor = bom;
    sem_devedor.replace(QByteArrayLiteral("<ReqdExctnDt>"), QByteArrayLiteral("<ReqdExctnDtX>"));
    sepa::DocumentoSepa longo = c.documento;
    longo.id_mensagem = QString(36, u'A');
    for (const auto& [nome, xml] :
         {std::pair{"elemento trocado", sem_devedor}, std::pair{"mal formado", bom.left(bom.size() / 2)},
          std::pair{"id longo", sepa::xml_sepa(longo)}}) {
        SCOPED_TRACE(nome);
        const sepa::ValidacaoEsquema v = sepa::valida_esquema(xml, sepa::TipoMensagem::Transferencia);
        EXPECT_FALSE(v.valido);
        ASSERT_FALSE(v.erros.isEmpty());
        EXPECT_TRUE(v.erros.first().startsWith(QStringLiteral("linha "))) << v.erros.first().toStdString();
    }
    // The transfer message is not a direct debit.
    EXPECT_FALSE(sepa::valida_esquema(bom, sepa::TipoMensagem::Debito).valido);
}

// The export writes the checked message beside the order file, replacing an older export
// whole; a folder that cannot be written leaves nothing and says why.
TEST_F(Sepa, ExportWritesBesideTheFileOrSaysWhyNot) {
    const QString ps2 = app(QStringLiteral("TRANSFER/FORNECED/261214001.for"));
    escreve(ps2, dados_teste(QStringLiteral("ordens/fornecedores.for")));
    db::clsBaseDados bd;
    ASSERT_TRUE(abre(bd));
    sepa::ExportacaoSepa e;
    ASSERT_TRUE(e.prepara(ps2, empresa(), opcoes(), &bd)) << e.motivo().join(u'\n').toStdString();
    const QString destino = sepa::ExportacaoSepa::destino_por_omissao(ps2);
    EXPECT_EQ(destino, ps2 + QStringLiteral(".xml"));
    escreve(destino, "antigo");
    QString erro;
    ASSERT_TRUE(e.grava(destino, erro)) << erro.toStdString();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), e.xml());

    const QString fechada = app(QStringLiteral("fechada"));
    ASSERT_TRUE(QDir().mkpath(fechada));
    ASSERT_EQ(::chmod(QFile::encodeName(fechada).constData(), 0500), 0);
    if (::geteuid() != 0) {
        EXPECT_FALSE(e.grava(fechada + QStringLiteral("/x.xml"), erro));
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(fechada + QStringLiteral("/x.xml")));
    }
    // A folder is never replaced.
    EXPECT_FALSE(e.grava(fechada, erro));
    ::chmod(QFile::encodeName(fechada).constData(), 0700);

    sepa::ExportacaoSepa falta;
    EXPECT_FALSE(falta.prepara(app(QStringLiteral("nao_existe.for")), empresa(), opcoes(), &bd));
    EXPECT_EQ(falta.conversao().recusa, sepa::Recusa::Ficheiro);
    EXPECT_FALSE(falta.grava(destino, erro));
}

} // namespace
