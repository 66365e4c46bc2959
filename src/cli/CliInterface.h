#pragma once

#include "app/Mensagens.h"

namespace quorvel::cli {

// Messages go to standard error; every question gets the one answer chosen on the
// command line; nothing can be opened or started.
class CliInterface final : public app::UserInterface {
public:
    explicit CliInterface(bool responde_sim) : m_sim(responde_sim) {}
    app::Resposta mostra(const app::Mensagem& m) override;
    void espera(int) override {}
    QString escolhe_ficheiro(const QString&, const QString&, const QString&) override { return {}; }
    QString escolhe_pasta(const QString&, const QString&) override { return {}; }
    bool abre_endereco(const QString&) override { return false; }
    bool inicia_programa(const QString&) override { return false; }

private:
    bool m_sim;
};

} // namespace quorvel::cli
