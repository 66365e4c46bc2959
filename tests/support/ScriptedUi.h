#pragma once

#include "app/Mensagens.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace quorvel::testes {

// Records every message and answers questions and dialogs from queues. A question or
// dialog with nothing queued fails the test, and so does an answer left in a queue.
class ScriptedUi final : public app::UserInterface {
public:
    ScriptedUi();
    ~ScriptedUi() override;

    app::Resposta mostra(const app::Mensagem& m) override;
    void espera(int segundos) override { segundos_esperados += segundos; }
    void cursor_ocupado() override { ++cursores_ocupados; ocupado = true; }
    void cursor_normal() override { ocupado = false; }
    QString escolhe_ficheiro(const QString& titulo, const QString& pasta, const QString& filtro) override;
    QString escolhe_pasta(const QString& titulo, const QString& pasta) override;
    bool abre_endereco(const QString& endereco) override {
        enderecos << endereco;
        return true;
    }
    bool inicia_programa(const QString& programa) override {
        programas << programa;
        return true;
    }

    // Texts of the messages shown, in order.
    QStringList textos() const;

    std::vector<app::Mensagem> mensagens;
    std::deque<app::Resposta> respostas;
    std::deque<QString> ficheiros; // answers for escolhe_ficheiro / escolhe_pasta
    struct Dialogo {
        QString titulo, pasta, filtro;
    };
    std::vector<Dialogo> dialogos;
    QStringList enderecos; // addresses opened
    QStringList programas; // programs started
    int segundos_esperados = 0;
    int cursores_ocupados = 0;
    bool ocupado = false;
};

} // namespace quorvel::testes
