#pragma once

#include "app/Mensagens.h"

#include <optional>

namespace quorvel::app {

// The desktop program's face: real message boxes, file dialogs, the busy pointer.
class QtInterface final : public UserInterface {
public:
    Resposta mostra(const Mensagem& m) override;
    void espera(int segundos) override;
    void cursor_ocupado() override;
    void cursor_normal() override;
    void termina_programa(int codigo) override;
    QString escolhe_ficheiro(const QString& titulo, const QString& pasta, const QString& filtro) override;
    QString escolhe_pasta(const QString& titulo, const QString& pasta) override;
    bool abre_endereco(const QString& endereco) override;
    bool inicia_programa(const QString& programa) override;

    // The exit status asked for by termina_programa, if any: a start-up that asks for the end
    // before the event loop runs must not start it.
    std::optional<int> fim_pedido() const { return m_fim; }

private:
    std::optional<int> m_fim;
};

// "Name|*.a;*.b|Name|*.c" (the form the screens give) to Qt's "Name (*.a *.b);;Name (*.c)".
QString filtro_qt(const QString& filtro);

} // namespace quorvel::app
