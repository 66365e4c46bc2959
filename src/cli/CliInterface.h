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

// A command's messages on standard error for as long as it lives, every question answered no.
class SessaoSemPerguntas final {
public:
    SessaoSemPerguntas() { app::instala_interface(&m_ui); }
    ~SessaoSemPerguntas() { app::instala_interface(nullptr); }
    SessaoSemPerguntas(const SessaoSemPerguntas&) = delete;
    SessaoSemPerguntas& operator=(const SessaoSemPerguntas&) = delete;

private:
    CliInterface m_ui{false};
};

} // namespace quorvel::cli
