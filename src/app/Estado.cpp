/*
 * Holds the single Estado as a function-local static; reinicia_estado replaces it whole, and agora
 * reads its fixed clock first.
 */
#include "app/Estado.h"

namespace quorvel::app {

namespace {
Estado& instancia() {
    static Estado e;
    return e;
}
} // namespace

Estado& estado() { return instancia(); }

void reinicia_estado() { instancia() = Estado{}; }

QDateTime agora() {
    const auto& fixo = instancia().agora_fixo;
    return fixo ? *fixo : QDateTime::currentDateTime();
}

QDate hoje() { return agora().date(); }

} // namespace quorvel::app
