#pragma once

#include "db/EmpresaActiva.h"

#include <QString>

#include <memory>

namespace quorvel::db {
class clsBaseDados;
}

namespace quorvel::cli {

// How a command needs the main database.
enum class BaseDados {
    Nenhuma,    // not opened
    SeExistir,  // opened when it exists: a database not created yet only means no active company
    Obrigatoria // must exist and open
};

// What a command needs of the program's environment, beyond the application directory and
// its configuration, which every command needs.
struct Necessidades {
    bool rede = false;   // a bank network chosen (the report templates are the network's)
    bool tabelas = true; // the bank and operation-code tables loaded
    BaseDados base_dados = BaseDados::Nenhuma;
    bool empresa = false;    // an active company (the database then must exist)
    bool relatorios = false; // the report database, made as the program makes it when missing
};

// The environment prepared for one command: the open main database (when asked for) and its
// active company, or the reason the work cannot be carried out.
struct Ambiente {
    QString motivo; // "" when ready
    db::EmpresaActiva empresa;
    std::unique_ptr<db::clsBaseDados> bd; // null unless the main database was opened

    Ambiente();
    ~Ambiente();
    Ambiente(Ambiente&&) noexcept;
    Ambiente& operator=(Ambiente&&) noexcept;

    bool pronto() const { return motivo.isEmpty(); }
};

// Reads the configuration (application directory, network, database files) and prepares
// what the command needs, in this order: network, tables, main database and active company,
// report database. The active company read is also made the program's active company, as the
// program's start makes it. Stops at the first fault, whose reason is returned.
Ambiente prepara_ambiente(const Necessidades& n);

// Writes the reason on standard error; the status of work that could not be carried out.
int recusa_ambiente(const Ambiente& a);

} // namespace quorvel::cli
