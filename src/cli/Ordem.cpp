/*
 * Implements the ordem command, which builds a PS2 payment or collection order from a CSV file of
 * lines, writes it, and with --pdf prints its letter and listing. comando_ordem works in a fixed
 * order: arguments, ordering account, PDF destination, environment, name, operation code, NIB,
 * weekend date and ordering data; then the CSV lines are read and checked, the file is written
 * and, last, printed. Every check before grava_ordem_ps2 returns without writing anything. After
 * writing, a print or PDF fault is reported while the order file stays. The DescricaoOrdem matched
 * by name carries each kind's rules.
 */
#include "cli/Ordem.h"

#include "app/Csv.h"
#include "app/Destino.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "cli/Ambiente.h"
#include "cli/Imprimir.h"
#include "cli/Saida.h"
#include "cli/Validar.h"
#include "orders/Cobrancas.h"
#include "orders/ImpressaoPS2.h"
#include "orders/LinhasCsv.h"
#include "orders/OrdemPS2.h"
#include "parties/CsvTerceiros.h"
#include "reports/Relatorios.h"
#include "reports/Renderizador.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace quorvel::cli {

namespace {

// Once a command name matches, tipo points at one of orders::tipos_ordem(). The string fields hold
// option values as typed, "" when absent.
struct Argumentos {
    const orders::DescricaoOrdem* tipo = nullptr;
    QString linhas, conta, data, codope, nome, pasta, pdf;
    bool fim_de_semana = false;
    bool aceitar_avisos = false;
    QString erro;
};

Argumentos le_argumentos(const QStringList& args) {
    Argumentos a;
    // Each valued option maps to its field by pointer to member, so one branch fills them all, and
    // a repeated option keeps its last value.
    const QHash<QString, QString Argumentos::*> com_valor{
        {QStringLiteral("--conta"), &Argumentos::conta},         {QStringLiteral("--data"), &Argumentos::data},
        {QStringLiteral("--codigo-operacao"), &Argumentos::codope}, {QStringLiteral("--nome"), &Argumentos::nome},
        {QStringLiteral("--pasta"), &Argumentos::pasta},         {QStringLiteral("--pdf"), &Argumentos::pdf},
    };
    QStringList posicionais;
    bool so_posicionais = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Anything not starting with "--" is positional, single-dash arguments included. After
        // "--", every argument is positional.
        if (so_posicionais || !arg.startsWith(QStringLiteral("--"))) {
            posicionais << arg;
            continue;
        }
        if (arg == QStringLiteral("--")) {
            so_posicionais = true;
            continue;
        }
        if (arg == QStringLiteral("--fim-de-semana")) {
            a.fim_de_semana = true;
            continue;
        }
        if (arg == QStringLiteral("--aceitar-avisos")) {
            a.aceitar_avisos = true;
            continue;
        }
        // The argument splits at the first "=", so "--nome=A=B" gives nome "A=B". Without "=", the
        // next argument is the value unless it starts with "--".
        const qsizetype igual = arg.indexOf(u'=');
        const QString nome = igual < 0 ? arg : arg.left(igual);
        const auto campo = com_valor.constFind(nome);
        if (campo == com_valor.constEnd()) {
            a.erro = QStringLiteral("opção desconhecida: ") + nome;
            return a;
        }
        QString valor;
        if (igual >= 0) {
            valor = arg.mid(igual + 1);
        } else if (i + 1 < args.size() && !args[i + 1].startsWith(QStringLiteral("--"))) {
            valor = args[++i];
        } else {
            a.erro = QStringLiteral("a opção ") + nome + QStringLiteral(" precisa de um valor");
            return a;
        }
        a.*(*campo) = valor;
    }
    QStringList tipos;
    for (const orders::DescricaoOrdem* d : orders::tipos_ordem())
        tipos << d->nome_comando;
    // Exactly two positionals are needed, the kind and the CSV file. With fewer, the message lists
    // the kinds' command names; with more, the third is named as extra.
    if (posicionais.size() != 2) {
        a.erro = posicionais.size() < 2 ? QStringLiteral("ordem precisa de ") + tipos.join(u'|') +
                                              QStringLiteral(" e LINHAS.csv")
                                        : QStringLiteral("argumento a mais: ") + posicionais.at(2);
        return a;
    }
    for (const orders::DescricaoOrdem* d : orders::tipos_ordem())
        if (posicionais[0] == d->nome_comando)
            a.tipo = d;
    if (!a.tipo)
        a.erro = QStringLiteral("tipo de ordem desconhecido: ") + posicionais[0] + QStringLiteral(" (") +
                 tipos.join(QStringLiteral(", ")) + u')';
    // linhas is set even for an unknown kind. The conta and data check runs only when no fault is
    // recorded, so the unknown kind is the fault reported.
    a.linhas = posicionais[1];
    if (a.erro.isEmpty() && (a.conta.isEmpty() || a.data.isEmpty()))
        a.erro = QStringLiteral("ordem precisa de --conta BANCO.BALCAO.CONTA.DIGITOS e --data AAAA-MM-DD");
    return a;
}

void falha(const QString& texto) {
    escreve(stderr, QStringLiteral("quorvel-cli: ") + texto + u'\n');
}

// The authorisation check's questions: each written on standard error with the line it is
// about and the one answer the command was given (No unless --aceitar-avisos).
class PerguntasCli final : public sdd::PerguntasAdc {
public:
    explicit PerguntasCli(bool sim) : m_sim(sim) {}
    // The line check sets this before each verifica_adc call, so that question names its CSV line.
    int linha = 0;
    bool pergunta(const QString& texto, const QString& titulo) override {
        // Line breaks in the text become spaces so that each question stays on one line. The
        // answer printed is the one returned.
        escreve(stderr, QStringLiteral("linha ") + QString::number(linha) + QStringLiteral(": ") + escapa(titulo) +
                            QStringLiteral(": ") + escapa(QString(texto).replace(app::quebra, QStringLiteral(" "))) +
                            (m_sim ? QStringLiteral(" -> Sim") : QStringLiteral(" -> Não")) + u'\n');
        return m_sim;
    }
    // The refusal that follows a No is told as the line's refusal.
    void informa(const QString&) override {}

private:
    bool m_sim;
};

// The range of operation codes a kind takes, for the messages.
QString faixa_codope(const orders::DescricaoOrdem& d) {
    // A negative codope_acima_de selects the upper bound instead. For example, 50 gives "acima de
    // 50", while -1 gives "abaixo de" followed by codope_abaixo_de.
    return d.codope_acima_de >= 0 ? QStringLiteral("acima de ") + QString::number(d.codope_acima_de)
                                  : QStringLiteral("abaixo de ") + QString::number(d.codope_abaixo_de);
}

// The ordering account's bank, branch, account and digits from BANCO.BALCAO.CONTA.DIGITOS.
bool le_conta(const QString& texto, orders::CabecalhoOrdem& c) {
    // The text must have exactly four dot-separated parts, each all digits and no longer than 4,
    // 4, 11 and 2. Shorter parts are kept as typed, and cab is filled only when all four pass.
    const QStringList p = texto.split(u'.');
    if (p.size() != 4)
        return false;
    const int larguras[] = {4, 4, 11, 2};
    for (int i = 0; i < 4; ++i) {
        const QString& v = p[i];
        if (v.size() > larguras[i] || !app::e_numerico(v))
            return false;
    }
    c.banco = p[0];
    c.balcao = p[1];
    c.conta = p[2];
    c.chdgt = p[3];
    return true;
}

} // namespace

int comando_ordem(const QStringList& args) {
    const Argumentos a = le_argumentos(args);
    if (!a.erro.isEmpty())
        return erro_uso(a.erro);
    // a.tipo is non-null here, because le_argumentos records a fault whenever no kind matched.
    const orders::DescricaoOrdem& d = *a.tipo;

    // The session's fixed answer is --fim-de-semana: with it, Ok/Cancel and Yes/No questions get
    // Ok or Sim; without it, Cancelar or Nao.
    SessaoImpressao sessao(a.fim_de_semana);
    reports::DestinoPdf& destino = sessao.destino();

    // The ordering account, operation code, name and date, checked as the ordering-account
    // panel checks them.
    orders::CabecalhoOrdem cab;
    if (!le_conta(a.conta, cab))
        return erro_uso(QStringLiteral("--conta deve ser BANCO.BALCAO.CONTA.DIGITOS, só com algarismos (até 4, 4, 11 e 2)"));
    cab.data = a.data;
    cab.moeda = orders::moeda_corrente();

    // With --pdf the letter's templates and report database are needed too, and a place the
    // PDF may be written at: a fault there stops the command before anything is written.
    const bool pdf = !a.pdf.isEmpty();
    if (pdf) {
        // Only the erro of resolve_destino is used here. The PDF is written later to a.pdf as
        // given.
        if (const app::Destino d = app::resolve_destino(a.pdf); !d.erro.isEmpty()) {
            falha(escapa(d.erro));
            return saida_escrita;
        }
    }
    // The network and the report database are required only with --pdf. An active company is
    // always required, which also makes the main database obligatory.
    const Ambiente ambiente = prepara_ambiente({.rede = pdf, .empresa = true, .relatorios = pdf});
    if (!ambiente.pronto())
        return recusa_ambiente(ambiente);
    // Without --nome the designation goes in as the screen's 20-character field takes it.
    cab.nome = a.nome.isEmpty() ? ambiente.empresa.designacao.trimmed().left(20) : a.nome;
    // The name is trimmed before counting, so spaces around --nome do not count toward the 20. The
    // designation, already cut to 20, always passes.
    if (cab.nome.trimmed().size() > 20)
        return erro_uso(QStringLiteral("--nome: no máximo 20 caracteres."));

    // Kinds without a fixed code need --codigo-operacao, padded to two digits (5 becomes "05") and
    // checked for length, digits and the kind's range. For a kind with a fixed code the option is
    // optional; if given, it must pad to that code, so 7 and 07 both match "07".
    if (d.codope_fixo.isEmpty()) {
        const QString codope = a.codope.rightJustified(2, u'0');
        if (a.codope.isEmpty())
            return erro_uso(QStringLiteral("ordem ") + d.nome_comando +
                            QStringLiteral(" precisa de --codigo-operacao NN (um código ") + faixa_codope(d) + u')');
        if (a.codope.size() > 2 || !app::e_numerico(a.codope) || !orders::codope_permitido(d, codope))
            return erro_uso(QStringLiteral("código de operação ") + a.codope +
                            (d.debito_directo ? QStringLiteral(" não existe na tabela de códigos de cobrança (")
                                              : QStringLiteral(" não existe na tabela de códigos de pagamento (")) +
                            faixa_codope(d) + u')');
        cab.codope = codope;
    } else if (!a.codope.isEmpty() && a.codope.rightJustified(2, u'0') != d.codope_fixo) {
        return erro_uso(QStringLiteral("uma ordem de salários tem sempre o código de operação ") + d.codope_fixo);
    }
    // The salary screen lets a wrong ordering NIB through after its message; a command
    // cannot be asked to ignore it, so both kinds refuse it.
    const banking::NibVerificado nib = banking::verifica_nib(cab.banco, cab.balcao, cab.conta, cab.chdgt, true);
    if (nib.resultado != banking::ResultadoNib::Correcto)
        return erro_uso(QStringLiteral("--conta: ") + banking::mensagem_nib(nib.resultado));
    // The screen asks whether a weekend date is meant; a command is told beforehand.
    if (const QDate dia = QDate::fromString(a.data.trimmed(), QStringLiteral("yyyy-MM-dd"));
        dia.isValid() && dia.dayOfWeek() >= 6 && !a.fim_de_semana)
        return erro_uso(QStringLiteral("--data: ") + a.data.trimmed() +
                        (dia.dayOfWeek() == 6 ? QStringLiteral(" é um sábado") : QStringLiteral(" é um domingo")) +
                        QStringLiteral("; para gravar com essa data acrescente --fim-de-semana."));
    // verifica_ordenante may refuse with an empty message, which is then reported as a refused
    // date.
    const orders::VerificacaoOrdem vo = orders::verifica_ordenante(d, cab);
    if (!vo.ok)
        return erro_uso(vo.mensagem.isEmpty() ? QStringLiteral("--data recusada") : vo.mensagem);

    // The CSV file is opened only after every header check, so a bad account or date is reported
    // even when the file is missing.
    QFile entrada(a.linhas);
    if (!entrada.open(QIODevice::ReadOnly)) {
        falha(QStringLiteral("não foi possível ler ") + escapa(a.linhas) + QStringLiteral(" (") +
              app::em_portugues(entrada.errorString()) + u')');
        return saida_ilegivel;
    }
    // The company's creditor identification decides below which checks each collection line gets.
    cab.id_cred = ambiente.empresa.id_cred.trimmed();
    // Collections of a company with a creditor identification: each line's reference is
    // normalised, must be the only one of the order, and the debtor's authorisations (read
    // once) are checked with the screen's insertion questions.
    orders::VerificaLinhaCsv verifica;
    // autorizacoes, perguntas and cab are captured by reference in the lambdas below, which
    // le_linhas_csv calls while they are still alive in this function.
    sdd::AutorizacoesRad autorizacoes;
    PerguntasCli perguntas(a.aceitar_avisos);
    const QDate hoje = app::hoje();
    if (d.debito_directo && !cab.id_cred.isEmpty()) {
        // If the authorisations cannot be read, the command stops before any line is read.
        if (!ambiente.bd || !autorizacoes.le(*ambiente.bd, cab.id_cred)) {
            falha(QStringLiteral("não foi possível ler as autorizações de débito recebidas (RAD)."));
            return saida_nao_executado;
        }
        // Each line is checked in steps: its references are prepared, then checked for repeats
        // against lista, then put through the authorisation check. The first step that fails gives
        // the line's refusal text, and "" accepts the line.
        verifica = [&](int linha, orders::LinhaOrdem& l, const orders::ListaOrdem& lista) -> QString {
            if (const QString e = orders::prepara_referencias(l, cab.id_cred); !e.isEmpty())
                return e;
            if (orders::referencia_repetida(lista, l, cab.id_cred) >= 0)
                return orders::msg_referencia_repetida;
            perguntas.linha = linha;
            const sdd::LinhaAdc adc = orders::linha_adc(l, hoje);
            if (!sdd::verifica_adc(adc, cab.id_cred, autorizacoes.consulta(adc.nib), sdd::VarianteAdc::Insercao,
                                   perguntas)
                     .aceite)
                return QStringLiteral("O registo não vai ser inserido.");
            return {};
        };
    } else if (d.debito_directo) {
        verifica = [&](int, orders::LinhaOrdem& l, const orders::ListaOrdem& lista) -> QString {
            return orders::referencia_repetida(lista, l, cab.id_cred) >= 0 ? orders::msg_referencia_repetida
                                                                          : QString();
        };
    }
    const orders::LeituraLinhas lidas = orders::le_linhas_csv(d, entrada.readAll(), verifica);
    // Any refused line stops the whole order: each refusal is listed with its line number, nothing
    // is written, and the exit status is saida_com_errados.
    if (!lidas.recusadas.empty()) {
        for (const parties::LinhaRecusada& r : lidas.recusadas)
            escreve(stderr, QStringLiteral("linha ") + QString::number(r.linha) + QStringLiteral(": ") + escapa(r.mensagem) + u'\n');
        falha(QStringLiteral("nada foi gravado."));
        return saida_com_errados;
    }
    // A list with no vivas lines is refused with the message for a file without movement records.
    if (lidas.lista.vivas() == 0) {
        falha(QStringLiteral("Ficheiro sem registos de movimento"));
        return saida_com_errados;
    }
    // verifica_total returns a refusal text or "". Line breaks become spaces, as they do for the
    // questions.
    if (const QString recusa = orders::verifica_total(lidas.lista); !recusa.isEmpty()) {
        falha(QString(recusa).replace(app::quebra, QStringLiteral(" ")));
        return saida_com_errados;
    }

    // Without --pasta, the kind's recommended folder is used. A folder given with --pasta must
    // exist, and is made absolute with a trailing "/".
    QString pasta = orders::pasta_recomendada(d.tipo);
    if (!a.pasta.isEmpty()) {
        if (!QFileInfo(a.pasta).isDir()) {
            falha(QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente! (") + escapa(a.pasta) + u')');
            return saida_nao_executado;
        }
        pasta = QFileInfo(a.pasta).absoluteFilePath() + u'/';
    }
    const orders::GravacaoOrdem g = orders::grava_ordem_ps2(d, cab, lidas.lista, pasta);
    // Only resultado 1 counts as written. A failure with g.ambiente set exits saida_nao_executado;
    // any other failure exits saida_com_errados.
    if (g.resultado != 1) {
        falha(g.mensagem.isEmpty() ? QStringLiteral("Gravação não efectuada.") : g.mensagem);
        return g.ambiente ? saida_nao_executado : saida_com_errados;
    }
    // The written file's path goes to stdout before printing, so it is reported even if the PDF
    // fails later.
    escreve(stdout, g.destino + u'\n');
    if (a.pdf.isEmpty())
        return saida_ok;

    // The letter and the listing, as the screen prints them after writing.
    orders::DadosImpressao dados = orders::dados_impressao(cab, g);
    QString erro;
    reports::abre_tabela_report();
    // As in imprimir, the letter and then the listing must each add one document. At this point
    // the order file already exists, which the message states.
    if (orders::imprime_carta_psc(dados, destino) != 1 || destino.documentos().size() != 1 ||
        orders::imprime_detlh_ps2(dados, destino) != 1 || destino.documentos().size() != 2) {
        falha(QStringLiteral("o ficheiro foi gravado, mas a carta e a listagem não: Erro na impressão das cartas. "));
        return saida_nao_executado;
    }
    // A failed PDF write exits saida_escrita, the same status as an unusable --pdf path before
    // anything was written.
    if (!destino.grava(a.pdf, erro)) {
        falha(QStringLiteral("o ficheiro foi gravado, mas o PDF não: ") + erro);
        return saida_escrita;
    }
    return saida_ok;
}

} // namespace quorvel::cli
