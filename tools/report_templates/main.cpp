// report_templates: draws the shipped record and certificate templates of the verification
// modules and writes their cell bindings (table bb) as bb.csv for the database build, so that
// a new user can export a record at once. Each module's drawings add themselves to the list
// (see sheet.h); bb.csv is written last and marks a complete run.
//
//   report_templates OUTDIR
#include "sheet.h"

#include <cstdio>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_templates OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::string> bindings;
    for (const auto &[name, draw] : templates::Drawings())
        if (!draw(folder, bindings)) {
            std::fprintf(stderr, "report_templates: cannot write the %s workbooks in %s\n", name.c_str(),
                         folder.c_str());
            return 1;
        }
    std::ofstream csv(folder + "/bb.csv", std::ios::binary);
    csv << "fname,bbname,lt1,lt2,lt3\n";
    for (const std::string &line : bindings)
        csv << line << "\n";
    return csv.good() ? 0 : 1;
}
