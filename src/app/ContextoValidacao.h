#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

// Results of a whole validation.
inline constexpr int validacao_valida = 1;
inline constexpr int validacao_com_erros = 9;
inline constexpr int validacao_cancelada = -18;

// Record verdicts and field checks.
inline constexpr int registo_correcto = 1;
inline constexpr int registo_extremo_errado = 9; // header or trailer with errors
inline constexpr int registo_detalhe_errado = 8;

// What a running validation tells whoever shows it (the validation screen, the command
// line). Every call has a do-nothing default.
class ObservadorValidacao {
public:
    virtual ~ObservadorValidacao() = default;
    // Called every few milliseconds of work: lets the user interface run, so that the
    // validation can be cancelled meanwhile.
    virtual void cede() {}
    // The counters changed: correct, faulty and expected records; the bars' maximum is
    // max(expected, current record).
    virtual void escala(qint64 correctos, qint64 errados, qint64 esperados, qint64 maximo) {
        (void)correctos, (void)errados, (void)esperados, (void)maximo;
    }
    // The screen's fields: "Conta", "Reg.", "Soma das Importâncias", "Importância Total".
    virtual void conta(const QString& texto) { (void)texto; }
    virtual void reg(const QString& texto) { (void)texto; }
    virtual void soma_importancias(const QString& texto) { (void)texto; }
    virtual void importancia_total(const QString& texto) { (void)texto; }
    // One line of the error list, as it is shown.
    virtual void erro(const QString& linha) { (void)linha; }
};

// Why a validation gave no verdict on the file.
enum class FalhaValidacao {
    Nenhuma,
    Ficheiro, // the file itself could not be read
    Ambiente, // the working folder, memory or tables: the file was not checked
};

// One failure of a validation: the record it was found in (0 before the first one), the
// message as the error list shows it and the name of the field checked ("codope", "banco",
// "nib", "importancia", "credor", ...; "" when the check does not name one).
struct Achado {
    qint64 registo = 0;
    QString mensagem;
    QString campo;

    friend bool operator==(const Achado&, const Achado&) = default;
};

// One validation: its counters, its error list, its cancel flag and who watches it. A new
// one is made for every validation, so nothing carries over from the previous one.
class ContextoValidacao final {
public:
    explicit ContextoValidacao(ObservadorValidacao* observador = nullptr);
    ~ContextoValidacao();
    ContextoValidacao(const ContextoValidacao&) = delete;
    ContextoValidacao& operator=(const ContextoValidacao&) = delete;

    ObservadorValidacao& observador() const;

    // Marks the validation as not carried out (Ficheiro or Ambiente) and keeps why.
    void falhou(FalhaValidacao tipo, const QString& motivo);

    qint64 registos_correctos = 0;
    qint64 registos_errados = 0;
    qint64 registos_esperados = 0;
    bool cancelar = false;

    // Error list: the record being checked, the last one given a heading, the lines
    // counted (-1 once the limit was reached) and the lines shown.
    qint64 registo_corrente = 0;
    qint64 ultimo_registo_cabecalho = 0;
    int linhas_erro = 0;
    QStringList erros;
    // The failures behind the error lines, kept when and as long as the lines are; true once
    // the limit ended the list (the failure that reached it and later ones are not kept).
    QList<Achado> achados;
    bool erros_cortados = false;

    // A PS2 file's totals in cents, set when its trailer is checked: the sum of the detail
    // amounts, and the trailer's total (empty when that field is not a number).
    qint64 soma_importancias = 0;
    std::optional<qint64> importancia_total;

    FalhaValidacao falha = FalhaValidacao::Nenhuma;
    QString motivo_falha;

    // Set by whoever starts the validation: true for the validation screen and quorvel-cli
    // validar, which keep and show the error lines and scale the bars; false for checks made
    // on the way (the lines are only counted).
    bool mostrada = false;
    // Operation code of the file's header: handed over by the format recognition and set
    // again by the header check; every other record must carry it.
    QString codope_cabecalho;
    // The creditor identification EAN records must carry: the active company's when the
    // validation is made; whoever starts it may give another (quorvel-cli validar --credor).
    // Kept here, a company ticked meanwhile does not change a running validation.
    QString id_cred;

private:
    ObservadorValidacao* m_observador;
};

// Makes a validation the running one (estado().validacao) while it lives; the previous
// one comes back afterwards. The record and field checks, which are shared with screens
// that validate no file, report to the running validation.
class ValidacaoEmCurso final {
public:
    explicit ValidacaoEmCurso(ContextoValidacao& contexto);
    ~ValidacaoEmCurso();
    ValidacaoEmCurso(const ValidacaoEmCurso&) = delete;
    ValidacaoEmCurso& operator=(const ValidacaoEmCurso&) = delete;

private:
    ContextoValidacao* m_anterior;
};

// The running validation, or null.
ContextoValidacao* validacao_em_curso();

// Records one failure of the record being checked (registo_corrente of the running
// validation): a heading "Registo :  n" whenever the record changes, then
// "   ERRO : " + mensagem. After more than 990 lines one "   EXCEDEU O LIMITE DE ERROS" line
// ends the list (erros_cortados) and later calls do nothing. Lines are counted always, but
// kept and shown, with the failure as an Achado naming the field checked (campo), only for a
// validation that is shown (mostrada). Without a running validation nothing happens.
void acrescenta_erro(const QString& mensagem, const QString& campo = {});

} // namespace quorvel::app
