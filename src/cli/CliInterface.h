#pragma once

#include "app/Mensagens.h"

namespace quorvel::cli {

// Messages go to standard error; every question gets the one answer chosen on the
// command line; nothing can be opened or started. A request to end the program is only
// noted: the command returns its status on its own.
class CliInterface final : public app::UserInterface {
public:
    explicit CliInterface(bool responde_sim) : m_sim(responde_sim) {}
    app::Resposta mostra(const app::Mensagem& m) override;
    void espera(int) override {}
    void termina_programa(int) override { m_terminado = true; }
    QString escolhe_ficheiro(const QString&, const QString&, const QString&) override { return {}; }
    QString escolhe_pasta(const QString&, const QString&) override { return {}; }
    bool abre_endereco(const QString&) override { return false; }
    bool inicia_programa(const QString&) override { return false; }

    bool terminado() const { return m_terminado; }

private:
    bool m_sim;
    bool m_terminado = false;
};

} // namespace quorvel::cli
