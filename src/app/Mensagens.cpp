/*
 * Routes messages and questions to one installed UserInterface, falling back to a built-in one
 * that prints to standard error. mostra_mensagem picks the text by tipo, and the icon, wait and
 * cursor handling by estilo. pergunta and the cursor and wait helpers pass straight through to the
 * current interface.
 */
#include "app/Mensagens.h"

#include <cstdio>

namespace quorvel::app {

namespace {

// Without a real front end messages go to standard error and questions get "No".
class StderrInterface final : public UserInterface {
public:
    Resposta mostra(const Mensagem& m) override {
        std::fprintf(stderr, "%s\n", m.texto.toUtf8().constData());
        // Only a message with the Ok button alone answers Ok; any question asked here gets Nao.
        return m.botoes == Botoes::Ok ? Resposta::Ok : Resposta::Nao;
    }
    void espera(int) override {}
    QString escolhe_ficheiro(const QString&, const QString&, const QString&) override { return {}; }
    QString escolhe_pasta(const QString&, const QString&) override { return {}; }
    bool abre_endereco(const QString&) override { return false; }
    bool inicia_programa(const QString&) override { return false; }
};

StderrInterface& por_omissao() {
    static StderrInterface s;
    return s;
}

UserInterface*& actual() {
    // A reference to the static pointer lets instala_interface swap the interface; passing null
    // restores the standard-error one.
    static UserInterface* ui = &por_omissao();
    return ui;
}

} // namespace

void instala_interface(UserInterface* ui) { actual() = ui ? ui : &por_omissao(); }

UserInterface& interface_utilizador() { return *actual(); }

int mostra_mensagem(int tipo, const QString& texto, int estilo) {
    QString mostrado;
    // Any tipo other than 0 and 998 replaces the caller's text with the generic apology.
    if (tipo == 0)
        mostrado = texto;
    else if (tipo == 998)
        mostrado = QStringLiteral("Foi detectada uma anomalia na execução da Quorvel: ") + quebra + quebra + texto;
    else
        mostrado = QStringLiteral("Pedimos desculpa. Neste momento não podemos satisfazer o seu pedido.");

    auto& ui = interface_utilizador();
    const Mensagem critica{QStringLiteral("Atenção"), mostrado, Icone::Critico, Botoes::Ok};
    // Returns 1 for estilo 1 and 0 for every other estilo. Estilo 0 skips an empty text, estilo 1
    // shows even an empty one, and only these two reset the cursor.
    switch (estilo) {
    case 0:
        if (!mostrado.isEmpty())
            ui.mostra(critica);
        ui.cursor_normal();
        return 0;
    case 1:
        ui.mostra({QStringLiteral("Atenção"), mostrado, Icone::Informacao, Botoes::Ok});
        ui.cursor_normal();
        return 1;
    case 9:
    case 10:
        // 10 is the start-up's fatal failure: the message is the same, and the caller returns
        // its failure up to main(), which ends the program. Nothing here ends it.
        if (!mostrado.trimmed().isEmpty()) {
            // Waits three seconds before the critical message; a blank text shows nothing and
            // causes no wait.
            ui.espera(3);
            ui.mostra(critica);
        }
        return 0;
    default:
        return 0;
    }
}

Resposta pergunta(const QString& texto, const QString& titulo, Botoes botoes, Icone icone) {
    return interface_utilizador().mostra({titulo, texto, icone, botoes});
}

Resposta pergunta_nao_por_omissao(const QString& texto, const QString& titulo) {
    Mensagem m{titulo, texto, Icone::Pergunta, Botoes::SimNao};
    m.nao_por_omissao = true;
    return interface_utilizador().mostra(m);
}

void cursor_ocupado() { interface_utilizador().cursor_ocupado(); }
void cursor_normal() { interface_utilizador().cursor_normal(); }
void espera(int segundos) { interface_utilizador().espera(segundos); }

} // namespace quorvel::app
