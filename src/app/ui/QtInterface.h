#pragma once

#include "app/Mensagens.h"

namespace quorvel::app {

// The desktop program's face: real message boxes, file dialogs, the busy pointer.
class QtInterface final : public UserInterface {
public:
    Resposta mostra(const Mensagem& m) override;
    void espera(int segundos) override;
    void cursor_ocupado() override;
    void cursor_normal() override;
    QString escolhe_ficheiro(const QString& titulo, const QString& pasta, const QString& filtro) override;
    QString escolhe_pasta(const QString& titulo, const QString& pasta) override;
    bool abre_endereco(const QString& endereco) override;
    bool inicia_programa(const QString& programa) override;
};

// "Name|*.a;*.b|Name|*.c" (the form the screens give) to Qt's "Name (*.a *.b);;Name (*.c)".
QString filtro_qt(const QString& filtro);

} // namespace quorvel::app
