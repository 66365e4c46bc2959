#include "orders/ImpressaoPS2.h"

#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "banking/Nib.h"
#include "banking/Tabelas.h"
#include "db/clsBaseDados.h"
#include "files/Caminhos.h"
#include "files/RegistoPS2.h"
#include "orders/ModeloRelatorio.h"
#include "orders/Relatorios.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace quorvel::orders {
namespace {

// Error number of a processing date that is not a date.
constexpr int erro_data_invalida = 13;

// Row limit of the operation-code search.
constexpr int maximo_linhas_codope = 499;

// Text after the first "." of the file name: "cob", "for", "sal" or anything else.
QString tipo_ficheiro(const QString& caminho) {
    const QString nome = files::busca_nome_fich(caminho);
    const qsizetype ponto = nome.indexOf(u'.');
    return ponto < 0 ? QString() : nome.mid(ponto + 1);
}

bool e_pagamento(const QString& tipo) {
    return tipo == QLatin1String("for") || tipo == QLatin1String("sal");
}
bool e_cobranca(const QString& tipo) {
    return tipo == QLatin1String("cob");
}

QString brancos(int n) {
    return QString(n, u' ');
}

QLocale locale_sem_grupos() {
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

void falha(const QString& rotina, int numero, const QString& texto) {
    app::mostra_mensagem(998,
                         QStringLiteral("FUNCAO ") + rotina + QStringLiteral(" : ERRO N. :") +
                             QString::number(numero) + QStringLiteral(" - ") + texto,
                         0);
    app::regista_log(QStringLiteral("Function ") + rotina + QStringLiteral("( Erro nr.") +
                     QString::number(numero) + QStringLiteral(" - ") + texto + QStringLiteral(")"));
}

// Opens the report database for one document; false (told to the user) when it cannot be.
bool abre_report(db::clsBaseDados& bd) {
    if (bd.AbrirSemAviso(app::estado().base_dados_report))
        return true;
    app::mostra_mensagem(0,
                         QStringLiteral("Não é possível imprimir: a base de dados de relatórios ") +
                             app::estado().base_dados_report + QStringLiteral(" não abre (") +
                             bd.ultimoErro() + QStringLiteral(")."),
                         1);
    app::regista_log(QStringLiteral("Erro ao abrir a base de dados de relatórios ") +
                     app::estado().base_dados_report + QStringLiteral(": ") + bd.ultimoErro());
    return false;
}

// The heading's file line fits its column (100 characters): a long path keeps its end, where
// the file name is, behind "...".
QString nome_cabecalho(const QString& rotulo, const QString& caminho) {
    constexpr qsizetype largura = 100;
    const QString t = rotulo + caminho;
    if (t.size() <= largura)
        return t;
    return rotulo + QStringLiteral("...") + caminho.right(largura - rotulo.size() - 3);
}

} // namespace

QString nib_impresso(const QString& banco, const QString& balcao, const QString& conta) {
    const QString c11 = conta.right(11);
    return banco + u'-' + balcao + u'-' + c11 + u'-' + banking::calcula_nib(banco + balcao + c11);
}

QString descricao_codope(const QString& codope, const QString& tipo, const QString& alternativa) {
    const QStringList& tabela = app::estado().tabela_codope;
    if (tabela.isEmpty())
        return {};
    const qsizetype n = std::min<qsizetype>(tabela.size(), maximo_linhas_codope);
    for (qsizetype i = 0; i < n; ++i)
        if (tabela[i].left(2) == codope)
            return tabela[i].mid(2).trimmed();
    if (e_pagamento(tipo))
        return QStringLiteral("Ficheiro de Pagamentos");
    if (e_cobranca(tipo))
        return QStringLiteral("Ficheiro de Cobranças");
    return alternativa;
}

QString linha_listagem(const QByteArray& registo) {
    const auto campo = [&](qsizetype inicio, qsizetype comprimento) {
        return app::de_cp1252(files::campo_ps2(registo, inicio, comprimento));
    };
    return u' ' + campo(10, 4) + brancos(6) + campo(14, 4) + brancos(5) + campo(18, 11) + brancos(5) +
           campo(31, 13) + brancos(2) + campo(44, 20).trimmed().rightJustified(20, u' ') + brancos(3) +
           campo(64, 15).trimmed().rightJustified(15, u' ');
}

int imprime_carta_psc(DadosImpressao& d) {
    const QString rotina = QStringLiteral("imprime_carta_psc");
    db::clsBaseDados bd;
    if (!abre_report(bd))
        return 1;
    const QDate data = QDate::fromString(d.data.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!data.isValid()) {
        falha(rotina, erro_data_invalida, QStringLiteral("Data de processamento inválida: ") + d.data);
        return 0;
    }
    EncenacaoRelatorio enc(bd);
    enc.comeca();
    // The letter has no heading fields; its heading row holds none (an empty text is refused
    // by the table).
    enc.cabecalho({QStringLiteral("cab1")}, {QString()});
    const auto linha = [&](int n, const QString& texto, int corte = 90) { enc.linha(n, texto.left(corte)); };
    linha(1, brancos(56) + QStringLiteral("Ao Banco Varzelim"));
    for (int n = 2; n <= 4; ++n)
        linha(n, {});
    linha(5, brancos(7) + QStringLiteral("Exmos. Senhores,"));
    linha(6, {});
    linha(7, {});

    const QString tipo = tipo_ficheiro(d.ficheiro);
    const QString nib = nib_impresso(d.banco, d.balcao, d.conta);
    const QString total = locale_sem_grupos().toString(d.total, 'f', 2);
    QString l8, l10, l12;
    if (e_cobranca(tipo)) {
        l8 = brancos(7) +
             QStringLiteral("Queiram debitar as contas incluídas no registo do ficheiro anexo, para "
                            "crédito, do nosso");
        l10 = brancos(7) + QStringLiteral("NIB ") + nib +
              QStringLiteral(", conforme suporte magnético em anexo, no");
        l12 = brancos(7) + QStringLiteral("valor total de (EUR):") + total;
    } else if (e_pagamento(tipo)) {
        l8 = brancos(7) + QStringLiteral("Queiram debitar o nosso NIB ") + nib +
             QStringLiteral(", para crédito das");
        l10 = brancos(7) +
              QStringLiteral("contas destinatárias, conforme suporte magnético em anexo, no valor total ");
        l12 = brancos(7) + QStringLiteral("de (EUR):") + total;
    }
    const QString caminho = d.ficheiro;
    const qsizetype ponto = caminho.lastIndexOf(u'.');
    const QString descricao =
        descricao_codope(d.codope, tipo, ponto < 0 ? QString() : caminho.mid(ponto + 1));
    linha(8, l8);
    linha(9, {});
    linha(10, l10);
    linha(11, {});
    linha(12, l12);
    linha(13, {});
    linha(14, brancos(11) + QStringLiteral("Detalhe do Ficheiro: "));
    linha(15, {});
    linha(16, brancos(15) + QStringLiteral("Nome: ") + files::busca_nome_fich(caminho));
    linha(17, {});
    linha(18,
          brancos(15) + QStringLiteral("Código Operação: ") + d.codope + QStringLiteral(" - ") + descricao);
    linha(19, {});
    linha(20, brancos(15) + QStringLiteral("Conta Ordenante: ") + nib);
    linha(21, {});
    linha(22, brancos(15) + QStringLiteral("Nome Ordenante: ") + d.nome);
    linha(23, {});
    linha(24, brancos(15) + QStringLiteral("Número de Registos: ") + QString::number(d.detalhes));
    linha(25, {});
    linha(26, brancos(15) + QStringLiteral("Data de Processamento: ") +
                  data.toString(QStringLiteral("yyyy-MM-dd")));

    const auto registos = banking::numero_registos_ficheiro(files::tamanho_linha_ps2, caminho);
    if (!registos)
        return 1; // the count has told why; the transaction goes with bd
    d.detalhes = *registos - 2;

    for (int n = 27; n <= 31; ++n)
        linha(n, {});
    linha(33, brancos(41) + QStringLiteral("Cumprimentos,"));
    for (int n = 34; n <= 42; ++n)
        linha(n, {});
    linha(44, brancos(31) + QString(35, u'_'), 150);
    linha(45, brancos(31) + QStringLiteral("[assinatura(s) que obrigam a conta]"), 150);
    enc.conclui();

    QString erro;
    if (const int n = executa_relatorio(caminho_modelo(modelo_carta), erro); n != 0) {
        falha(rotina, n, erro);
        return 0;
    }
    return 1;
}

namespace {

// The two listings differ only in the heading row's wording, the date and total forms and the
// number of the final empty line: the order screens' (editor false) and the editor's.
int imprime_listagem(const DadosImpressao& d, bool editor) {
    const QString rotina = editor ? QStringLiteral("imprime_detlhps2") : QStringLiteral("imprime_detlh_ps2");
    if (!QFileInfo(d.ficheiro).isFile()) {
        // Both listings show the same text.
        app::mostra_mensagem(999, QStringLiteral("FUNCAO imprime_detlh_ps2: NAO EXISTE FICHEIRO ."), 1);
        // The message shown is a general apology: the log keeps which file was missing.
        app::regista_log(QStringLiteral("FUNCAO imprime_detlh_ps2: NAO EXISTE FICHEIRO . ") + d.ficheiro);
        return 0;
    }
    const auto registos = banking::numero_registos_ficheiro(files::tamanho_linha_ps2, d.ficheiro);
    if (!registos)
        return 0;
    const qint64 n_registos = *registos;
    if (n_registos == 0) {
        app::mostra_mensagem(0, QStringLiteral("Não há elementos a imprimir."), 1);
        return 0;
    }
    db::clsBaseDados bd;
    if (!abre_report(bd))
        return 1;
    const QDate data = QDate::fromString(d.data.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!editor && !data.isValid()) {
        falha(rotina, erro_data_invalida, QStringLiteral("Data de processamento inválida: ") + d.data);
        return 0;
    }
    QFile f(d.ficheiro);
    if (!f.open(QIODevice::ReadOnly)) {
        falha(rotina, erro_dados_relatorio, f.errorString());
        return 0;
    }
    const QByteArray bytes = f.readAll();
    f.close();

    EncenacaoRelatorio enc(bd);
    enc.comeca();
    const QString tipo = tipo_ficheiro(d.ficheiro);
    const QStringList colunas{QStringLiteral("cab1"), QStringLiteral("cab2"), QStringLiteral("cab3"),
                              QStringLiteral("cab4"), QStringLiteral("cab5"), QStringLiteral("cab6"),
                              QStringLiteral("cab7"), QStringLiteral("cab8"), QStringLiteral("cab10")};
    // The order screens' heading puts a blank before each colon; the editor's does not.
    const QString dois = editor ? QStringLiteral(": ") : QStringLiteral(" : ");
    const QString conta = editor ? d.conta.right(11).trimmed().rightJustified(11, u'0') : d.conta;
    const QLocale numeros = locale_sem_grupos();
    const QStringList textos{
        QStringLiteral("Detalhe de Ficheiro PS2 criado"),
        nome_cabecalho(QStringLiteral("    Nome") + dois, d.ficheiro),
        QStringLiteral("    Código Operação") + dois + d.codope + QStringLiteral(" - ") +
            descricao_codope(d.codope, tipo, tipo),
        QStringLiteral("    Conta Ordenante") + dois + nib_impresso(d.banco, d.balcao, conta),
        QStringLiteral("    Nome Ordenante") + dois + d.nome,
        QStringLiteral("    Número de Registos") + dois + QString::number(d.detalhes),
        QStringLiteral("    Importância total") + dois +
            (editor ? numeros.toString(d.total, 'f', 2) : numeros.toString(d.total, 'g', 15)) +
            QStringLiteral(" ") + d.moeda,
        QStringLiteral("    Data de Processamento") + dois +
            (editor ? d.data.trimmed() : data.toString(QStringLiteral("yyyy-MM-dd"))),
        editor ? QStringLiteral(" Banco    Balcão    Número Conta     Importância        Referência 1       "
                                "Referência 2    ")
               : QStringLiteral(" Banco    Balcão    Número Conta     Importância       Referência 1        "
                                "Referência 2    ")};
    enc.cabecalho(colunas, textos);
    for (qint64 n = 2; n <= n_registos - 1; ++n) {
        const QByteArray registo = bytes.mid((n - 1) * files::tamanho_linha_ps2, files::tamanho_registo_ps2);
        enc.linha(static_cast<int>(n), linha_listagem(registo).left(150));
    }
    enc.linha(static_cast<int>(editor ? n_registos + 1 : n_registos), QStringLiteral(""));
    enc.conclui();

    QString erro;
    if (const int n = executa_relatorio(caminho_modelo(modelo_listagem), erro); n != 0) {
        falha(rotina, n, erro);
        return 0;
    }
    return 1;
}

} // namespace

int imprime_detlh_ps2(const DadosImpressao& d) {
    return imprime_listagem(d, false);
}

int imprime_detlhps2(const DadosImpressao& d) {
    return imprime_listagem(d, true);
}

bool dados_de_ficheiro(const QString& caminho, DadosImpressao& d, QString& erro) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Não é possível ler o ficheiro ") + caminho + QStringLiteral(": ") +
               f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 2 * files::tamanho_linha_ps2 || bytes.size() % files::tamanho_linha_ps2 != 0 ||
        !bytes.startsWith("PS2")) {
        erro = QStringLiteral("O ficheiro ") + caminho + QStringLiteral(" não é um ficheiro PS2.");
        return false;
    }
    const QByteArray cab = bytes.left(files::tamanho_registo_ps2);
    const QByteArray fim = bytes.mid(bytes.size() - files::tamanho_linha_ps2, files::tamanho_registo_ps2);
    const auto c = files::le_cabecalho_ps2(cab);
    const auto t = files::le_total_ps2(fim);
    d.ficheiro = caminho;
    d.banco = app::de_cp1252(c.banco);
    d.balcao = app::de_cp1252(c.balcao);
    d.conta = app::de_cp1252(c.conta);
    d.codope = app::de_cp1252(c.codope);
    d.moeda = app::de_cp1252(c.moeda);
    d.nome = files::nome_cabecalho_ps2(cab);
    const QDate data = QDate::fromString(app::de_cp1252(c.data), QStringLiteral("yyyyMMdd"));
    d.data = data.isValid() ? data.toString(QStringLiteral("yyyy-MM-dd")) : app::de_cp1252(c.data);
    d.detalhes = files::valor_digitos_ps2(t.quantidade);
    d.total = static_cast<double>(files::valor_digitos_ps2(t.total)) / 100.0;
    return true;
}

} // namespace quorvel::orders
