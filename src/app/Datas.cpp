/*
 * Turns "aaaa-mm-dd" texts into QDate values and checks a processing date typed by the user,
 * telling and asking through the message functions. le_data does the parsing for both validadata
 * and the text form of dia_semana. validadata compares against hoje(), so the fixed test clock
 * also moves its window. The functions that do not talk to the user write their failures to the
 * day log as error 13 instead.
 */
#include "app/Datas.h"

#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "app/Texto.h"

namespace quorvel::app {

namespace {

// Error number and description that valida_pte and dia_semana write to the log when their input
// holds no number or no date.
constexpr int erro_tipo = 13;
const QString descricao_tipo = QStringLiteral("Tipos incompatíveis");

// Days around today a processing date may be, both limits included.
constexpr int janela_dias = 50;

// Value of the digits texto[inicio, inicio + n); -1 when one is not a digit.
int numero(QStringView texto, qsizetype inicio, qsizetype n) {
    // Callers keep inicio + n within texto; le_data only calls it after checking that the length
    // is 10. Example: "2024" from 0 with n 4 gives 2024, and "20a4" gives -1.
    int v = 0;
    for (qsizetype i = inicio; i < inicio + n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

QString iso(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QDate le_data(QStringView texto) {
    if (texto.size() != 10 || texto[4] != u'-' || texto[7] != u'-')
        return {};
    const int ano = numero(texto, 0, 4);
    const int mes = numero(texto, 5, 2);
    const int dia = numero(texto, 8, 2);
    if (ano < 0 || mes < 0 || dia < 0)
        return {};
    return QDate(ano, mes, dia); // invalid for month 13, 30 February, year 0 and so on
}

bool testaFormatodata(const QString& texto) {
    return texto.size() == 10 && texto.indexOf(u'-') == 4 && texto.indexOf(u'-', 5) == 7 &&
           texto.indexOf(u'-', 8) < 0;
}

bool validadata(const QString& texto) {
    if (texto.isEmpty())
        return false;
    // The form check comes before le_data so a wrong shape gets its own message. le_data still
    // rejects non-digits such as "2024-0a-01", which then fall under "Data inválida".
    if (!testaFormatodata(texto)) {
        mostra_mensagem(0, QStringLiteral("Formato de data inválido, por favor insira (aaaa-mm-dd)."), 1);
        return false;
    }
    const QDate data = le_data(texto);
    if (!data.isValid()) {
        mostra_mensagem(0, QStringLiteral("Data inválida."), 1);
        return false;
    }
    const int dia = data.dayOfWeek();
    if (dia == 6 || dia == 7) {
        const QString texto_dia = dia == 6 ? QStringLiteral("Sábado.") : QStringLiteral("Domingo.");
        if (pergunta(QStringLiteral("A data é respeitante a um ") + texto_dia + quebra +
                         QStringLiteral("Pretende continuar?"),
                     QStringLiteral("Informação"), Botoes::SimNao) != Resposta::Sim)
            return false;
    }
    // Both limits are accepted. With today 2024-03-01, 2024-01-11 (50 days back) passes and
    // 2024-01-10 is refused.
    const QDate primeiro = hoje().addDays(-janela_dias);
    const QDate ultimo = hoje().addDays(janela_dias);
    if (data < primeiro) {
        mostra_mensagem(0,
                        QStringLiteral("Data de Processamento não válida.") + quebra +
                            QStringLiteral("A data de processamento não pode ser anterior a ") +
                            iso(primeiro) + u'.',
                        1);
        return false;
    }
    if (data > ultimo) {
        mostra_mensagem(0,
                        QStringLiteral("Data de Processamento não válida.") + quebra +
                            QStringLiteral("A data de processamento não pode ser posterior a ") +
                            iso(ultimo) + u'.',
                        1);
        return false;
    }
    return true;
}

int valida_pte(const QString& data) {
    const LeituraNumero l = le_numero_detalhado(QStringView(data).left(4));
    if (!l.encontrado) {
        regista_log(texto_erro(QStringLiteral("valida_pte"), erro_tipo, descricao_tipo));
        return 0;
    }
    double ano = l.valor;
    // A value of 99 lies outside 1-98 and stays 99, giving 1. A value of 74 becomes 2074 and gives
    // 0, 75 becomes 1975 and gives 1, and 0 stays 0 and gives 1.
    if (ano >= 1 && ano <= 98)
        ano += ano < 75 ? 2000 : 1900;
    return ano < 2002 ? 1 : 0;
}

int dia_semana(const QDate& data) {
    return data.isValid() ? data.dayOfWeek() : 0;
}

int dia_semana(const QString& texto) {
    const QDate data = le_data(texto);
    if (!data.isValid()) {
        regista_log(texto_erro(QStringLiteral("dia_semana"), erro_tipo, descricao_tipo));
        return 0;
    }
    return data.dayOfWeek();
}

} // namespace quorvel::app
