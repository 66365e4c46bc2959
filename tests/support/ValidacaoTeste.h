#pragma once

#include "app/ContextoValidacao.h"

#include <QStringList>

#include <memory>
#include <ostream>

namespace quorvel::app {
// A failed comparison of findings prints them readably.
inline void PrintTo(const Achado& a, std::ostream* os) {
    *os << '{' << a.registo << ", \"" << a.mensagem.toStdString() << "\", \"" << a.campo.toStdString()
        << "\"}";
}
} // namespace quorvel::app

namespace quorvel::testes {

// A validation running for record and field checks called on their own: a fresh error
// list that is kept (as the validation screen keeps it), the current record 1.
class ValidacaoTeste final {
public:
    void reinicia() {
        m_em_curso.reset();
        m_contexto = std::make_unique<app::ContextoValidacao>();
        m_contexto->registo_corrente = 1;
        m_contexto->mostrada = true;
        m_em_curso = std::make_unique<app::ValidacaoEmCurso>(*m_contexto);
    }
    app::ContextoValidacao& contexto() { return *m_contexto; }
    // The error lines of the list, without the record headings.
    QStringList erros() const {
        QStringList out;
        if (m_contexto)
            for (const QString& l : m_contexto->erros)
                if (l.startsWith(QStringLiteral("   ERRO : ")))
                    out << l.mid(10);
        return out;
    }

private:
    std::unique_ptr<app::ContextoValidacao> m_contexto;
    std::unique_ptr<app::ValidacaoEmCurso> m_em_curso;
};

} // namespace quorvel::testes
