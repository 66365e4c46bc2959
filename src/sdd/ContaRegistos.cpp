#include "sdd/ContaRegistos.h"

#include "app/Destino.h"
#include "app/Log.h"

#include <QFile>

#include <limits>

namespace quorvel::sdd {

namespace {

// Visual Basic's "File not found" and "Input past end of file": the numbers the log has
// always carried for a file that cannot be opened or read.
constexpr int erro_ficheiro_inexistente = 53;
constexpr int erro_leitura = 62;
constexpr qsizetype minimo_caracteres = 3;
constexpr qint64 bloco = 1 << 16;

// Counts across blocks: a line may start in one block and end in the next, and a CR at the
// end of one block may be followed by its LF in the next.
class Contador final {
public:
    void junta(QByteArrayView bytes) {
        for (char c : bytes) {
            if (c == '\n' && m_depois_cr) {
                m_depois_cr = false;
                continue;
            }
            m_depois_cr = false;
            if (c == '\r' || c == '\n') {
                fecha_linha();
                m_depois_cr = c == '\r';
            } else {
                ++m_comprimento;
            }
        }
    }
    qint64 total() {
        fecha_linha();
        return m_registos;
    }

private:
    void fecha_linha() {
        if (m_comprimento >= minimo_caracteres)
            ++m_registos;
        m_comprimento = 0;
    }
    qint64 m_registos = 0;
    qint64 m_comprimento = 0;
    bool m_depois_cr = false;
};

void regista_falha(int numero, const QString& descricao) {
    app::regista_log(app::texto_erro(QStringLiteral("Conta_Registos"), numero, descricao));
}

} // namespace

qint64 conta_registos_em(QByteArrayView conteudo) {
    Contador c;
    c.junta(conteudo);
    return c.total();
}

int Conta_Registos(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        regista_falha(erro_ficheiro_inexistente,
                      caminho + QStringLiteral(": ") + app::em_portugues(f.errorString()));
        return 0;
    }
    Contador c;
    QByteArray buffer(bloco, Qt::Uninitialized);
    for (;;) {
        const qint64 lidos = f.read(buffer.data(), bloco);
        if (lidos < 0) {
            regista_falha(erro_leitura, caminho + QStringLiteral(": ") + app::em_portugues(f.errorString()));
            return 0;
        }
        if (lidos == 0)
            break;
        c.junta(QByteArrayView(buffer.constData(), lidos));
    }
    const qint64 total = c.total();
    return total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(total);
}

} // namespace quorvel::sdd
