/*
 * Runs the "validar" command. It parses the arguments with le_argumentos_validar, installs a
 * CliInterface, prepares an environment whose database is optional, and checks that the file's
 * format is recognised. It then runs sdd::VALIDA_FIC with a ContextoValidacao whose observer,
 * Campos, keeps the totals. The answer is either a text summary, with the error list streamed
 * first, or one JSON object. Exit status: 0 valid with no faulty records, 1 valid with faulty
 * records, 2 not valid, 3 unreadable or unrecognised, 4 environment failure.
 */
#include "cli/Validar.h"

#include "app/ContextoValidacao.h"
#include "app/Estado.h"
#include "cli/Ambiente.h"
#include "cli/Argumentos.h"
#include "cli/CliInterface.h"
#include "cli/Saida.h"
#include "files/Reconhecimento.h"
#include "sdd/ValidaFicheiro.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorvel::cli {

namespace {

// Keeps what the validation screen's fields would show, and writes the error list as it
// grows (unless the whole answer is one JSON object).
class Campos final : public app::ObservadorValidacao {
public:
    // With lista true each error line goes to standard output as it is reported; JSON mode passes
    // false so that standard output holds nothing but the JSON object.
    explicit Campos(bool lista) : m_lista(lista) {}
    void conta(const QString& t) override { m_conta = t; }
    void reg(const QString& t) override { m_reg = t; }
    void soma_importancias(const QString& t) override { m_soma = t; }
    void importancia_total(const QString& t) override { m_total = t; }
    void erro(const QString& linha) override {
        if (m_lista)
            escreve(stdout, escapa(linha) + u'\n');
    }

    bool m_lista;

    QString m_conta;
    // These defaults are what the text summary prints when validation never reports a value, e.g.
    // "0" for Reg. and "0,00" for the sums.
    QString m_reg = QStringLiteral("0");
    QString m_soma = QStringLiteral("0,00");
    QString m_total = QStringLiteral("0,00");
};

// One JSON object on one line of standard output: UTF-8, compact, so that a batch of runs
// gives one object per line.
void escreve_json(const QJsonObject& o) {
    // Compact output has no trailing newline, so one is appended to end the object's line.
    const QByteArray b = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

// A file that got no verdict: why, and a null result.
int sem_veredicto(bool json, const QString& caminho, const QString& motivo, int saida) {
    // In text mode nothing is written here; the status given is returned unchanged.
    if (json)
        escreve_json({{QStringLiteral("ficheiro"), caminho},
                      {QStringLiteral("erro"), motivo},
                      {QStringLiteral("resultado"), QJsonValue::Null}});
    return saida;
}

// Each finding becomes an object with registo, mensagem and campo. The totais object is added only
// for PS2, with importancia_total null when the context has none.
QJsonObject veredicto_json(const QString& caminho, const QString& tipo, const app::ContextoValidacao& c,
                           int resultado) {
    QJsonArray erros;
    for (const app::Achado& a : c.achados)
        erros.append(QJsonObject{{QStringLiteral("registo"), a.registo},
                                 {QStringLiteral("mensagem"), a.mensagem},
                                 {QStringLiteral("campo"), a.campo}});
    QJsonObject o{
        {QStringLiteral("ficheiro"), caminho},
        {QStringLiteral("tipo"), tipo},
        {QStringLiteral("registos"), QJsonObject{{QStringLiteral("correctos"), c.registos_correctos},
                                                 {QStringLiteral("errados"), c.registos_errados},
                                                 {QStringLiteral("esperados"), c.registos_esperados}}},
        {QStringLiteral("resultado"), resultado},
        {QStringLiteral("erros"), erros},
        {QStringLiteral("erros_cortados"), c.erros_cortados}};
    if (tipo == QStringLiteral("PS2"))
        o.insert(QStringLiteral("totais"),
                 QJsonObject{{QStringLiteral("soma_importancias"), c.soma_importancias},
                             {QStringLiteral("importancia_total"),
                              c.importancia_total ? QJsonValue(*c.importancia_total) : QJsonValue()}});
    return o;
}

} // namespace

int comando_validar(const QStringList& args) {
    const ArgumentosValidar a = le_argumentos_validar(args);
    if (!a.erro.isEmpty())
        return erro_uso(a.erro);

    CliInterface ui(a.gravar);
    app::instala_interface(&ui);
    struct Repoe {
        ~Repoe() { app::instala_interface(nullptr); }
    } repoe;
    // The absolute path is used both for recognition and in every message, text or JSON.
    const QString caminho = QFileInfo(a.ficheiro).absoluteFilePath();
    Ambiente ambiente = prepara_ambiente({.base_dados = BaseDados::SeExistir});
    // The environment's own refusal status becomes the exit status, and its motivo is the JSON
    // erro.
    if (!ambiente.pronto())
        return sem_veredicto(a.json, caminho, ambiente.motivo, recusa_ambiente(ambiente));
    auto& e = app::estado();
    if (a.com_credor) {
        // The creditor identification given replaces the active company's for EAN files.
        ambiente.empresa.id_cred = a.credor;
    }
    // pesquisa_ref takes no path, so the current file must be set before it is called.
    files::define_ficheiro_corrente(caminho);
    QString codope_cabecalho;
    // A directory and an unrecognised format share one message and status 3; the message also goes
    // to standard error in JSON mode.
    if (!QFileInfo(caminho).isFile() ||
        files::pesquisa_ref(&codope_cabecalho) != files::formato_reconhecido) {
        const QString motivo =
            QStringLiteral("O ficheiro seleccionado tem um formato que não pode ser validado");
        escreve(stderr, motivo + u'\n');
        return sem_veredicto(a.json, caminho, motivo, saida_ilegivel);
    }

    Campos campos(!a.json);
    // Shown as the validation screen shows it: the error list is written as it grows.
    app::ContextoValidacao contexto(&campos);
    contexto.mostrada = true;
    contexto.codope_cabecalho = codope_cabecalho;
    // Either the active company's identification or the one given on the command line, replaced
    // above.
    contexto.id_cred = ambiente.empresa.id_cred;
    const int r = sdd::VALIDA_FIC(contexto);
    // These failures come before any verdict, so they give a null resultado instead of counts.
    if (contexto.falha == app::FalhaValidacao::Ambiente)
        return sem_veredicto(a.json, caminho, contexto.motivo_falha, saida_nao_executado);
    if (contexto.falha == app::FalhaValidacao::Ficheiro)
        return sem_veredicto(a.json, caminho, contexto.motivo_falha, saida_ilegivel);

    // A result other than validacao_valida gives 2 whatever the counts; a valid result with, say,
    // 3 faulty records gives 1.
    int saida = saida_ok;
    if (r != app::validacao_valida)
        saida = saida_erros_graves;
    else if (contexto.registos_errados > 0)
        saida = saida_com_errados;
    if (a.json) {
        escreve_json(veredicto_json(caminho, e.formato_ficheiro, contexto, r));
        return saida;
    }
    const bool ps2 = e.formato_ficheiro == QStringLiteral("PS2");
    QString fim = QStringLiteral("Ficheiro: ") + escapa(caminho) + QStringLiteral("\nTipo: ") +
                  e.formato_ficheiro + QStringLiteral("\nCorrectos: ") +
                  QString::number(contexto.registos_correctos) + QStringLiteral("\nErrados: ") +
                  QString::number(contexto.registos_errados) + QStringLiteral("\nRegistos: ") +
                  QString::number(contexto.registos_esperados) + u'\n';
    // The PS2 totals are printed as the observer received them, already formatted, while the JSON
    // takes them from the context.
    if (ps2)
        fim += QStringLiteral("Importância Total: ") + campos.m_total +
               QStringLiteral("\nSoma das Importâncias: ") + campos.m_soma + QStringLiteral("\nReg.: ") +
               campos.m_reg + u'\n';
    fim += QStringLiteral("Resultado: ") + QString::number(r) + u'\n';
    escreve(stdout, fim);
    return saida;
}

} // namespace quorvel::cli
