#pragma once

#include <QString>

namespace quorvel::app {

enum class Icone { Nenhum, Informacao, Critico, Pergunta, Aviso };
enum class Botoes { Ok, SimNao, OkCancelar };
enum class Resposta { Ok, Sim, Nao, Cancelar };

struct Mensagem {
    QString titulo;
    QString texto;
    Icone icone = Icone::Nenhum;
    Botoes botoes = Botoes::Ok;
    // Yes/No questions whose safe answer is No: the No button is the default one.
    bool nao_por_omissao = false;
};

// Everything the core needs from whoever is in front of the user: message boxes and
// questions, file choices, the busy pointer and waiting with events running. The desktop
// program, the command line and the tests each install one. Nothing below main() ends the
// program: a routine that cannot go on returns its failure value and the caller decides.
class UserInterface {
public:
    virtual ~UserInterface() = default;
    virtual Resposta mostra(const Mensagem& m) = 0;
    // Waits that many seconds while the user interface keeps running.
    virtual void espera(int segundos) = 0;
    virtual void cursor_ocupado() {}
    virtual void cursor_normal() {}
    // File-open dialog; filtro uses the "Nome|*.ext|Nome|*.ext" form. Empty when cancelled.
    virtual QString escolhe_ficheiro(const QString& titulo, const QString& pasta, const QString& filtro) = 0;
    // Folder chooser. Empty when cancelled.
    virtual QString escolhe_pasta(const QString& titulo, const QString& pasta) = 0;
    // Opens an address or a local file (help pages) in the user's browser.
    virtual bool abre_endereco(const QString& endereco) = 0;
    // Starts another program without waiting for it.
    virtual bool inicia_programa(const QString& programa) = 0;
};

// Shows nothing and answers every question with No (batch work, fuzzing, benchmarks).
class InterfaceSilenciosa final : public UserInterface {
public:
    Resposta mostra(const Mensagem& m) override { return m.botoes == Botoes::Ok ? Resposta::Ok : Resposta::Nao; }
    void espera(int) override {}
    QString escolhe_ficheiro(const QString&, const QString&, const QString&) override { return {}; }
    QString escolhe_pasta(const QString&, const QString&) override { return {}; }
    bool abre_endereco(const QString&) override { return false; }
    bool inicia_programa(const QString&) override { return false; }
};

// Installs the interface in use (not owned); nullptr restores the default, which writes
// messages to standard error and answers every question with No.
void instala_interface(UserInterface* ui);
UserInterface& interface_utilizador();

// Shows a message of one of the fixed kinds; see the tipo/estilo rules in Mensagens.cpp.
int mostra_mensagem(int tipo, const QString& texto, int estilo);

// A question with its own title; returns the button chosen.
Resposta pergunta(const QString& texto, const QString& titulo, Botoes botoes = Botoes::SimNao,
                  Icone icone = Icone::Pergunta);
// A Yes/No question whose default button is No (Enter answers No).
Resposta pergunta_nao_por_omissao(const QString& texto, const QString& titulo);

void cursor_ocupado();
void cursor_normal();
void espera(int segundos);

// Line break used inside message texts.
inline const QString quebra = QStringLiteral("\n");

} // namespace quorvel::app
