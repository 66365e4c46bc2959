#pragma once

#include <QString>

namespace quorvel::files {

// What a running validation tells whoever shows it (the validation screen, the command
// line). Every call has a do-nothing default.
class ObservadorValidacao {
public:
    virtual ~ObservadorValidacao() = default;
    // Called every few milliseconds of work: lets the user interface run, so that the
    // cancel flag (estado().cancelar_validacao) can be set meanwhile.
    virtual void cede() {}
    // The counters changed (escala): correct, faulty and expected records; the bars'
    // maximum is max(expected, current record).
    virtual void escala(qint64 correctos, qint64 errados, qint64 esperados, qint64 maximo) {
        (void)correctos, (void)errados, (void)esperados, (void)maximo;
    }
    // The screen's fields: "Conta", "Reg.", "Soma das Importâncias", "Importância Total".
    virtual void conta(const QString& texto) { (void)texto; }
    virtual void reg(const QString& texto) { (void)texto; }
    virtual void soma_importancias(const QString& texto) { (void)texto; }
    virtual void importancia_total(const QString& texto) { (void)texto; }
};

// The observer in use, or a silent one when none is installed.
ObservadorValidacao& observador_validacao();

} // namespace quorvel::files
