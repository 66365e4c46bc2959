#include "db/LeitorJet.h"

// glib first: mdbtools.h opens an extern "C" block before including it.
#include <glib.h>
#include <mdbtools.h>

#include <QByteArray>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace quorvel::db {

namespace {

constexpr int estado_ilegivel = 3;   // the child's status when the file cannot be opened
constexpr int espera_ms = 100;       // how often the caller's work runs while the child reads
constexpr qint64 limite_ms = 300000; // a reading that takes longer is taken as stuck

struct FechaMdb {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};

struct FechaTabela {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// One column's value of the row just fetched, from its bound text and the cracked row.
QVariant valor(const MdbColumn& col, const MdbField& campo, const char* texto, int comprimento) {
    if (col.col_type == MDB_BOOL)
        return QVariant(!campo.is_null); // a boolean lives in the null mask and is never NULL
    if (campo.is_null)
        return {};
    switch (col.col_type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return QVariant(QByteArray(texto, comprimento).toLongLong());
    case MDB_DOUBLE:
        // The bound text depends on the locale's decimal point: the stored 8 bytes are exact.
        return campo.siz >= 8 ? QVariant(mdb_get_double(campo.value, 0)) : QVariant();
    case MDB_FLOAT:
        return campo.siz >= 4 ? QVariant(double(mdb_get_single(campo.value, 0))) : QVariant();
    default:
        return QVariant(QString::fromUtf8(texto, comprimento));
    }
}

// Reads one table into the stream: found flag, columns, rows. False when it could not be
// read whole.
bool escreve_tabela(MdbHandle* mdb, const QString& nome, QDataStream& out) {
    QByteArray nome8 = nome.toUtf8();
    std::unique_ptr<MdbTableDef, FechaTabela> t(mdb_read_table_by_name(mdb, nome8.data(), MDB_TABLE));
    if (!t) {
        out << false;
        return true;
    }
    if (!mdb_read_columns(t.get()))
        return false;
    mdb_rewind_table(t.get());
    const unsigned n = t->num_cols;
    std::vector<std::vector<char>> buffers(n, std::vector<char>(MDB_BIND_SIZE));
    std::vector<int> comprimentos(n);
    QStringList colunas;
    for (unsigned i = 0; i < n; ++i) {
        mdb_bind_column(t.get(), int(i) + 1, buffers[i].data(), &comprimentos[i]);
        colunas << QString::fromUtf8(static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i))->name);
    }
    std::vector<std::vector<QVariant>> linhas;
    linhas.reserve(t->num_rows);
    std::vector<MdbField> campos(n);
    while (mdb_fetch_row(t.get())) {
        int inicio = 0;
        size_t tamanho = 0;
        if (mdb_find_row(mdb, int(t->cur_row) - 1, &inicio, &tamanho) != 0)
            return false;
        // The low 13 bits are the row's offset in its page; the others are flags.
        if (mdb_crack_row(t.get(), inicio & 0x1fff, tamanho, campos.data()) <= 0)
            return false;
        std::vector<QVariant> linha(n);
        for (unsigned i = 0; i < n; ++i) {
            const auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            linha[i] = valor(*col, campos[i], buffers[i].data(), std::min(comprimentos[i], MDB_BIND_SIZE));
        }
        linhas.push_back(std::move(linha));
    }
    // A damaged data page ends the rows early without any error: the count in the table
    // definition tells.
    if (linhas.size() != t->num_rows)
        return false;
    out << true << colunas << quint64(linhas.size());
    for (const auto& linha : linhas)
        for (const QVariant& v : linha)
            out << v;
    return true;
}

// The child's work: the tables into the pipe. Never returns.
[[noreturn]] void le_no_filho(const QString& ficheiro, const QStringList& tabelas, int fd) {
    // libmdb writes its complaints on standard error; the parent reports the failure itself.
    const int nulo = ::open("/dev/null", O_WRONLY);
    if (nulo >= 0)
        ::dup2(nulo, STDERR_FILENO);
    QByteArray dados;
    {
        const QByteArray caminho = QFile::encodeName(ficheiro);
        std::unique_ptr<MdbHandle, FechaMdb> mdb(mdb_open(caminho.constData(), MDB_NOFLAGS));
        if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
            ::_exit(estado_ilegivel);
        mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
        QDataStream out(&dados, QIODevice::WriteOnly);
        for (const QString& t : tabelas)
            if (!escreve_tabela(mdb.get(), t, out))
                ::_exit(estado_ilegivel);
    }
    const char* p = dados.constData();
    qsizetype falta = dados.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, size_t(falta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(1);
        p += n;
        falta -= n;
    }
    ::_exit(0);
}

} // namespace

LeituraJet le_jet(const QString& ficheiro, const QStringList& tabelas, const std::function<void()>& durante) {
    LeituraJet r;
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        r.erro = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    const pid_t filho = ::fork();
    if (filho < 0) {
        r.erro = QString::fromLocal8Bit(std::strerror(errno));
        ::close(tubo[0]);
        ::close(tubo[1]);
        return r;
    }
    if (filho == 0) {
        ::close(tubo[0]);
        le_no_filho(ficheiro, tabelas, tubo[1]);
    }
    ::close(tubo[1]);
    QByteArray dados;
    char bloco[65536];
    QElapsedTimer relogio;
    relogio.start();
    bool excedeu = false;
    for (;;) {
        pollfd p{tubo[0], POLLIN, 0};
        const int pronto = ::poll(&p, 1, espera_ms);
        if (pronto < 0 && errno != EINTR)
            break;
        if (pronto <= 0) {
            if (relogio.elapsed() > limite_ms) {
                // A damaged file can also send libmdb round a loop of pages.
                ::kill(filho, SIGKILL);
                excedeu = true;
                break;
            }
            if (durante)
                durante();
            continue;
        }
        const ssize_t n = ::read(tubo[0], bloco, sizeof bloco);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        dados.append(bloco, n);
    }
    ::close(tubo[0]);
    int estado = 0;
    while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
    }
    if (excedeu || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        r.erro = QStringLiteral("o ficheiro está danificado ou não é uma Base de Dados Access");
        return r;
    }
    QDataStream in(dados);
    for (const QString& nome : tabelas) {
        bool existe = false;
        in >> existe;
        if (!existe)
            continue;
        QStringList colunas;
        quint64 n = 0;
        in >> colunas >> n;
        std::vector<std::vector<QVariant>> linhas(n, std::vector<QVariant>(size_t(colunas.size())));
        for (auto& linha : linhas)
            for (QVariant& v : linha)
                in >> v;
        r.tabelas.insert(nome, Recordset(colunas, std::move(linhas)));
    }
    if (in.status() != QDataStream::Ok) {
        r.erro = QStringLiteral("o ficheiro está danificado ou não é uma Base de Dados Access");
        r.tabelas.clear();
        return r;
    }
    r.lida = true;
    return r;
}

} // namespace quorvel::db
