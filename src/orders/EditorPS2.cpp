/*
 * Checks and writes PS2 files edited in place. verifica_registo_editor checks an edited detail
 * record in a fixed order: amount ceiling, repeated collection reference, bank, branch, account,
 * check digits, and amount validity last. detalhe_do_registo and verifica_debito_editor turn the
 * record into a detail and into an authorisation check. Further helpers filter operation codes by
 * kind and check a new processing date or account. GRAVA_PS2 builds and validates the new bytes,
 * then links them under a fresh name. It next copies them to the kind's recommended folder,
 * refreshes TMP/PS2.DAT and reopens the edition on the new file.
 */
#include "orders/EditorPS2.h"

#include "app/ContextoValidacao.h"
#include "app/Datas.h"
#include "app/Destino.h"
#include "app/Encoding.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "db/clsBaseDados.h"
#include "files/Reconhecimento.h"
#include "files/ValidaPS2.h"
#include "orders/Cobrancas.h"
#include "orders/GravaOrdem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <unistd.h>

namespace quorvel::orders {

namespace {

// Codes a supplier file may take lie below this; other files' codes above codope_outros.
constexpr int codope_fornecedores = 13;
// Files other than supplier ones take codes above this.
constexpr int codope_outros = 50;
// A new processing date may be at most this many days before or after today.
constexpr int dias_processamento = 50;
// Names tried before giving up when other programs keep taking them.
constexpr int tentativas_nome = 100;
// Error number logged when a folder cannot be written.
constexpr int erro_pasta = 75;

// The comparison is textual, so it selects the four-digit codes 0901 to 0906. Only these banks may
// keep branch "0000" (see verifica_registo_editor).
bool banco_do_grupo(const QString& banco) {
    return banco >= QStringLiteral("0901") && banco <= QStringLiteral("0906");
}

// Example: "7" becomes "07".
QString padded(const QString& s, int n) {
    return app::lpad(s.trimmed(), n, u"0");
}

// The validator's first complaint about the new file's bytes; "" when it takes them.
QString erro_validacao(const QByteArray& bytes) {
    // The bytes are validated in memory with a fresh context, so no file is read.
    app::ContextoValidacao contexto;
    contexto.mostrada = true;
    const app::ValidacaoEmCurso em_curso(contexto);
    const files::ResultadoValidacaoPS2 r = files::valida_ps2_memoria(contexto, bytes);
    // Faulty details count too: the bank would refuse them.
    if (r.resultado == app::validacao_valida && contexto.registos_errados == 0)
        return {};
    // At most the first four errors are kept, each with its whitespace simplified, and joined by
    // spaces. A refusal with no message gets a generic text.
    QStringList erros = contexto.erros.mid(0, 4);
    for (QString& e : erros)
        e = e.simplified();
    return erros.isEmpty() ? QStringLiteral("ficheiro recusado") : erros.join(u' ');
}

// Writes bytes into pasta under a new name (nome_novo_ficheiro of nome), created by an
// exclusive link so that a file another program just wrote is never replaced. The full name
// written, or "" with the reason in motivo.
QString escreve_exclusivo(const QString& pasta, const QString& nome, const QByteArray& bytes,
                          QString& motivo) {
    // The temporary file is created in the target folder because link needs both names on one file
    // system. Destroying tmp removes the temporary name and leaves the linked one.
    QTemporaryFile tmp(pasta + QStringLiteral("/.quorvel.XXXXXX"));
    if (!tmp.open()) {
        motivo = app::em_portugues(tmp.errorString());
        return {};
    }
    // fsync comes before link, so the name only appears once the bytes are on disk.
    if (tmp.write(bytes) != bytes.size() || !tmp.flush() || ::fsync(tmp.handle()) != 0) {
        motivo = app::em_portugues(tmp.errorString());
        return {};
    }
    QString proposto = nome;
    for (int i = 0; i < tentativas_nome; ++i) {
        const QString alvo = QDir(pasta).filePath(proposto);
        // link fails with EEXIST instead of replacing an existing name, which rename would do.
        if (::link(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(alvo).constData()) == 0)
            return alvo;
        if (errno != EEXIST) {
            motivo = texto_erro_escrita(errno);
            return {};
        }
        // The next candidate is derived from the one just refused, for up to tentativas_nome
        // tries.
        proposto = nome_novo_ficheiro(pasta, proposto);
    }
    // Once every try is used up, the failure is reported as a name that already exists.
    motivo = texto_erro_escrita(EEXIST);
    return {};
}

} // namespace

VerificacaoEditor verifica_registo_editor(const files::EdicaoPS2& e, RegistoEditor& r, TipoOrdem tipo,
                                          const QString& id_cred, qint64 linha) {
    const bool cobrancas = tipo == TipoOrdem::Cobrancas;
    const bool com_credor = cobrancas && !id_cred.trimmed().isEmpty();
    // A readable amount is rewritten in texto_de_centimos's form. An unreadable one gives -1,
    // which the ceiling test lets through; it is refused at the very end, so bank errors are shown
    // first.
    const qint64 centimos = app::centimos_de_texto(r.importancia.trimmed());
    if (centimos >= 0)
        r.importancia = app::texto_de_centimos(centimos);
    if (centimos > importancia_maxima_editor)
        return {false,
                QStringLiteral("O valor máximo permitido na Importância é ") +
                    app::texto_de_centimos(importancia_maxima_editor),
                FocoEditor::Importancia};
    if (cobrancas) {
        // The repeat key follows what the file carries: the normalised reference under a creditor,
        // otherwise the internal one. linha is passed along with it.
        const QString chave = com_credor ? r.referencia_normalizada : r.referencia1;
        if (e.procura_referencia(chave, linha) >= 0) {
            VerificacaoEditor v{false, msg_referencia_repetida, FocoEditor::Referencia1};
            // The caller is asked to empty the references as well as show the refusal.
            v.limpa_referencias = true;
            return v;
        }
    }
    // The record takes verifica_nib's forms of bank, branch and account before the checks below
    // read them. The check digits are padded, so "7" becomes "07".
    const banking::NibVerificado nib = banking::verifica_nib(r.banco, r.balcao, r.conta, r.ckdg, true);
    r.banco = nib.banco;
    r.balcao = nib.balcao;
    r.conta = nib.conta;
    r.ckdg = padded(r.ckdg, 2);
    // Only an empty or unknown bank stops here; other results are left to the later checks.
    switch (nib.resultado) {
    case banking::ResultadoNib::BancoVazio:
    case banking::ResultadoNib::BancoInexistente:
        return {false, banking::mensagem_nib(nib.resultado), FocoEditor::Banco};
    default:
        break;
    }
    if (!banco_do_grupo(r.banco) && r.balcao == QStringLiteral("0000"))
        return {false, QStringLiteral("Introduza código do balcão"), FocoEditor::Balcao};
    // The account field is cleared so the user retypes it.
    if (nib.resultado == banking::ResultadoNib::ContaVazia) {
        r.conta.clear();
        return {false, banking::mensagem_nib(nib.resultado), FocoEditor::Conta};
    }
    // The check digits are recomputed from bank, branch and account, and a mismatch gives no field
    // focus.
    if (banking::calcula_nib(r.banco + r.balcao + r.conta) != r.ckdg)
        return {false, banking::mensagem_nib(banking::ResultadoNib::NibIncorrecto), FocoEditor::Nenhum};
    // Without a creditor both references go through replace_por. With one, a non-blank internal
    // reference is left alone (it must be digits), and only the other reference is treated; when
    // the internal reference is blank, neither is.
    if (!com_credor) {
        app::replace_por(r.referencia1);
        app::replace_por(r.referencia2);
    } else if (!r.referencia1.trimmed().isEmpty()) {
        app::replace_por(r.referencia2);
    }
    if (centimos < 0)
        return {false, QStringLiteral("Importância inválida ou de valor negativo!"), FocoEditor::Importancia};
    return {};
}

files::DetalhePS2 detalhe_do_registo(const RegistoEditor& r, TipoOrdem tipo, const QString& id_cred) {
    files::DetalhePS2 d;
    d.banco = r.banco;
    d.balcao = r.balcao;
    d.conta = r.conta;
    d.ckdg = r.ckdg;
    // An unreadable amount is written as 0.
    d.importancia = qMax<qint64>(0, app::centimos_de_texto(r.importancia));
    const bool com_credor = tipo == TipoOrdem::Cobrancas && !id_cred.trimmed().isEmpty();
    // With a creditor identification the file carries the normalised reference.
    d.referencia1 =
        com_credor && !r.referencia_normalizada.isEmpty() ? r.referencia_normalizada : r.referencia1;
    d.referencia2 = r.referencia2;
    return d;
}

bool verifica_debito_editor(db::clsBaseDados& bd, const RegistoEditor& r, const QString& id_cred,
                            const QDate& processamento, qint64 linha, sdd::PerguntasAdc& perguntas) {
    const QString credor = id_cred.trimmed();
    // Without a creditor identification the record is accepted with no authorisation query.
    if (credor.isEmpty())
        return true;
    sdd::LinhaAdc l;
    l.nib = sdd::nib_da_linha(r.banco, r.balcao, r.conta, r.ckdg);
    l.centimos = qMax<qint64>(0, app::centimos_de_texto(r.importancia));
    l.referencia = r.referencia1.trimmed();
    // linha counts from 0, so the number shown is linha+1. -1 means an insertion: no number, and
    // the Insercao variant.
    l.numero = linha >= 0 ? QString::number(linha + 1) : QString();
    l.hoje = processamento;
    // Authorisations are queried for this one NIB only, unlike the single full read in
    // carrega_clientes.
    const sdd::ConsultaRad consulta = sdd::consulta_rad(bd, credor, l.nib);
    return sdd::verifica_adc(l, credor, consulta,
                             linha >= 0 ? sdd::VarianteAdc::Alteracao : sdd::VarianteAdc::Insercao, perguntas)
        .aceite;
}

QStringList codigos_editor(TipoOrdem tipo) {
    QStringList linhas;
    for (const QString& linha : app::estado().tabela_codope) {
        const QString codigo = linha.left(2);
        if (!app::e_numerico(codigo))
            continue;
        const int n = codigo.toInt();
        // Suppliers take codes below 13, so "12" passes and "13" does not. Others take codes above
        // 50, so "51" passes and "50" does not.
        if (tipo == TipoOrdem::Fornecedores ? n < codope_fornecedores : n > codope_outros)
            linhas << linha;
    }
    return linhas;
}

bool codope_editor_valido(TipoOrdem tipo, const QString& codope) {
    const QString c = codope.trimmed();
    // Only exactly two characters pass once trimmed.
    if (c.size() != 2)
        return false;
    for (const QString& linha : codigos_editor(tipo))
        if (linha.left(2) == c)
            return true;
    return false;
}

QString verifica_nova_data(const QString& texto, const QDate& hoje) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Preencha a data de processamento!");
    // The free form accepts one-digit months and days. This lets a date that cannot exist get the
    // "invalid date" message, while a real date written with one digit gets the format message
    // below.
    static const QRegularExpression forma_livre(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch m = forma_livre.match(t);
    const QDate data =
        m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    if (!data.isValid())
        return QStringLiteral("Data inválida, por favor insira nova data(aaaa-mm-dd)!");
    if (t.size() != 10 || !app::le_data(t).isValid())
        return QStringLiteral("Formato de data inválida, por favor insira (aaaa-mm-dd)!");
    const QString invalida = QStringLiteral("Data de Processamento não válida.") + app::quebra;
    // Both limits are inclusive: exactly 50 days before or after today passes.
    if (data < hoje.addDays(-dias_processamento))
        return invalida + QStringLiteral("A data de processamento não pode ser anterior a ") +
               hoje.addDays(-dias_processamento).toString(QStringLiteral("yyyy-MM-dd")) + u'.';
    if (data > hoje.addDays(dias_processamento))
        return invalida + QStringLiteral("A data de processamento não pode ser posterior a ") +
               hoje.addDays(dias_processamento).toString(QStringLiteral("yyyy-MM-dd")) + u'.';
    return {};
}

ContaEditor verifica_nova_conta(const QString& texto) {
    ContaEditor c;
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        c.mensagem = QStringLiteral("O nº de conta não pode ser vazio!");
        return c;
    }
    const auto ponto = [&t](int i) { return t.size() > i && t.at(i) == u'.'; };
    if (!ponto(4) || !ponto(9) || !ponto(21)) {
        c.mensagem =
            QStringLiteral("Por favor insira a conta com o seguinte formato: 0000.0000.00000000000.00 ");
        return c;
    }
    if (t.size() != 24) {
        c.mensagem = QStringLiteral(
            "Formato de conta inválido, por favor insira com o formato: 0000.0000.00000000000.00 ");
        return c;
    }
    // Bank, branch and account are filled only when the check gives no message; the check digits
    // are not returned.
    const banking::NibVerificado nib = banking::verifica_nib_pontos(t, banking::FormaPontos::PorPosicao);
    c.mensagem = banking::mensagem_nib(nib.resultado);
    if (c.mensagem.isEmpty()) {
        c.banco = t.mid(0, 4);
        c.balcao = t.mid(5, 4);
        c.conta = t.mid(10, 11);
    }
    return c;
}

QString nome_novo_ficheiro(const QString& pasta, const QString& nome) {
    const QDir dir(pasta);
    // incContadorFich proposes the next name. When it has none, today's yyMMdd plus "01" plus the
    // original extension is used (the extension starts at the first dot).
    QString seguinte = incContadorFich(nome);
    const qsizetype ponto = nome.indexOf(u'.');
    const QString extensao = ponto >= 0 ? nome.mid(ponto) : QString();
    if (seguinte.isEmpty())
        seguinte = app::hoje().toString(QStringLiteral("yyMMdd")) + QStringLiteral("01") + extensao;
    if (!dir.exists(seguinte))
        return seguinte;
    // When the name is taken, the two characters before the first dot give the next sequence
    // number (1 when they are not digits). Today's names are then tried upwards with no limit.
    // Width 2 is only a minimum, so sequence 100 gives three digits.
    const qsizetype p = seguinte.indexOf(u'.');
    const QString dois = seguinte.left(p).right(2);
    int sequencia = app::e_numerico(dois) ? dois.toInt() + 1 : 1;
    const QString dia = app::hoje().toString(QStringLiteral("yyMMdd"));
    for (;; ++sequencia) {
        const QString candidato =
            dia + QStringLiteral("%1").arg(sequencia, 2, 10, QLatin1Char('0')) + extensao;
        if (!dir.exists(candidato))
            return candidato;
    }
}

GravacaoEditor GRAVA_PS2(files::EdicaoPS2& e, const QString& pasta) {
    GravacaoEditor g;
    qint64 detalhes = 0, total = 0;
    bool excedido = false;
    // Along with the bytes come the number of detail records and the total, plus whether the total
    // overflowed.
    const QByteArray bytes = e.registos_novo_ficheiro(&detalhes, &total, &excedido);
    if (excedido) {
        g.resultado = 9;
        g.mensagem = files::total_excedido_ps2;
        return g;
    }
    if (detalhes == 0) {
        g.mensagem = QStringLiteral("Ficheiro sem registos de movimento");
        return g;
    }
    // Validation happens before anything is written, so a refused file leaves nothing on disk.
    const QString erro = erro_validacao(bytes);
    if (!erro.isEmpty()) {
        g.resultado = 9;
        g.mensagem = QStringLiteral("O ficheiro não passa a validação PS2: ") + erro;
        return g;
    }
    // PS2.DAT of the working folder holds the file last built, put in place by rename.
    const QString trabalho = app::estado().path_aplicacao + QStringLiteral("/TMP");
    QDir().mkpath(trabalho);
    QString motivo;
    const QString nome = QFileInfo(e.ficheiro()).fileName();
    // The new name never equals an existing file's, so the edited file is never overwritten.
    g.destino = escreve_exclusivo(pasta, nome_novo_ficheiro(pasta, nome), bytes, motivo);
    if (g.destino.isEmpty()) {
        g.resultado = 9;
        g.mensagem = motivo;
        app::regista_log(app::texto_erro(QStringLiteral("GRAVA_PS2"), erro_pasta, motivo));
        return g;
    }
    // The copy is made only when the name shows the kind and the chosen folder is not its
    // recommended one. A failed copy is logged but does not fail the save.
    const std::optional<TipoOrdem> tipo = tipo_do_ficheiro(nome);
    if (tipo && !mesma_pasta(pasta, pasta_recomendada(*tipo))) {
        QString m;
        cria_pasta(pasta_recomendada(*tipo), m);
        g.copia = escreve_exclusivo(pasta_recomendada(*tipo), QFileInfo(g.destino).fileName(), bytes, m);
        if (g.copia.isEmpty())
            app::regista_log(app::texto_erro(QStringLiteral("GRAVA_PS2"), erro_pasta, m));
    }
    {
        // PS2.DAT is written through a temporary file and a rename, so it is never seen
        // half-written. setAutoRemove(false) keeps the file alive for the rename. The old PS2.DAT
        // is removed first because QFile::rename does not replace an existing file. Failures here
        // do not change the result.
        QTemporaryFile ps2(trabalho + QStringLiteral("/PS2.DAT.XXXXXX"));
        if (ps2.open() && ps2.write(bytes) == bytes.size() && ps2.flush()) {
            ps2.setAutoRemove(false);
            ps2.close();
            QFile::remove(trabalho + QStringLiteral("/PS2.DAT"));
            if (!QFile::rename(ps2.fileName(), trabalho + QStringLiteral("/PS2.DAT")))
                QFile::remove(ps2.fileName());
        }
    }
    // On success the new file becomes the current file, and the edition reopens on it so later
    // edits work on what was written.
    g.resultado = 1;
    files::define_ficheiro_corrente(g.destino);
    e.abre(g.destino);
    return g;
}

} // namespace quorvel::orders
