#include "sdd/NumerosAutorizacao.h"

#include "app/Mensagens.h"

#include <QHash>

namespace quorvel::sdd {

int VerificaNumAutorizacao(const QStringList& numeros, const QString& accao,
                           const std::vector<bool>* marcadas) {
    // Each value's count of earlier rows holding it: a row meets one pair per earlier equal
    // row, as comparing every row with every later one would, without the quadratic loop.
    QHash<QString, int> vistos;
    vistos.reserve(numeros.size());
    int pares = 0;
    for (qsizetype i = 0; i < numeros.size(); ++i) {
        if (marcadas && (size_t(i) >= marcadas->size() || !(*marcadas)[size_t(i)]))
            continue;
        int& anteriores = vistos[numeros[i].trimmed()];
        pares += anteriores;
        ++anteriores;
    }
    const QString texto = QStringLiteral("Existem registos diferentes com números de autorização iguais.") +
                          app::quebra + QStringLiteral("Antes de ") + accao +
                          QStringLiteral(", corrija os números de autorização");
    for (int p = 0; p < pares; ++p)
        app::mostra_mensagem(0, texto, 1);
    return pares == 0 ? autorizacoes_distintas : autorizacoes_repetidas;
}

} // namespace quorvel::sdd
