/*
 * Stands in for the program's user interface while it exists: the constructor installs it, and the
 * destructor removes it and then fails the test for each queued answer or file left unused. mostra
 * and escolhe_ficheiro record each call and take the front of their queue. escolhe_pasta draws
 * from the same file queue with an empty filter.
 */
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace quorvel::testes {

ScriptedUi::ScriptedUi() { app::instala_interface(this); }
ScriptedUi::~ScriptedUi() {
    app::instala_interface(nullptr);
    // An answer queued and never asked for means the question the test expected never came.
    for (const app::Resposta r : respostas)
        ADD_FAILURE() << "answer queued for a question that was never asked (" << static_cast<int>(r) << ")";
    for (const QString& f : ficheiros)
        ADD_FAILURE() << "file chosen for a dialog that never opened: " << f.toStdString();
}

app::Resposta ScriptedUi::mostra(const app::Mensagem& m) {
    mensagens.push_back(m);
    // Messages with only an OK button never use a queued answer.
    if (m.botoes == app::Botoes::Ok)
        return app::Resposta::Ok;
    if (respostas.empty()) {
        ADD_FAILURE() << "unexpected question: " << m.texto.toStdString();
        // An unscripted question is answered Nao after the failure is recorded.
        return app::Resposta::Nao;
    }
    const auto r = respostas.front();
    respostas.pop_front();
    return r;
}

QString ScriptedUi::escolhe_ficheiro(const QString& titulo, const QString& pasta, const QString& filtro) {
    dialogos.push_back({titulo, pasta, filtro});
    if (ficheiros.empty()) {
        ADD_FAILURE() << "unexpected file dialog in " << pasta.toStdString();
        return {};
    }
    const QString f = ficheiros.front();
    ficheiros.pop_front();
    return f;
}

QString ScriptedUi::escolhe_pasta(const QString& titulo, const QString& pasta) {
    return escolhe_ficheiro(titulo, pasta, QString());
}

QStringList ScriptedUi::textos() const {
    QStringList t;
    for (const auto& m : mensagens)
        t << m.texto;
    return t;
}

} // namespace quorvel::testes
