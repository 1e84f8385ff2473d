#pragma once

// Reads the dynamic symbol table of a 64-bit ELF shared object, as the
// dynamic loader sees it (the symbols that the library defines and
// exports), the names of its sections, how its thread-locals are laid out
// and the relocations that the dynamic loader applies to it.

#include <elf.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace ZarvoTest
{

// The bytes, header and section headers of a 64-bit ELF object. False with
// `error` when the file is not a readable 64-bit ELF object.
inline bool ReadElf(const std::string& path, std::vector<char>& bytes, Elf64_Ehdr& header,
                    std::vector<Elf64_Shdr>& sections, std::string& error)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    bytes.assign(file ? static_cast<size_t>(file.tellg()) : 0, '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        bytes.clear();
    if (bytes.size() < sizeof(Elf64_Ehdr))
    {
        error = "cannot read " + path;
        return false;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shoff + static_cast<uint64_t>(header.e_shnum) * sizeof(Elf64_Shdr) > bytes.size())
    {
        error = path + " is not a 64-bit ELF object";
        return false;
    }
    sections.resize(header.e_shnum);
    std::memcpy(sections.data(), bytes.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
    return true;
}

// The names of the symbols that `path` defines with global or weak binding
// and default or protected visibility. False with `error` when the file is
// not a readable 64-bit ELF object with a dynamic symbol table.
inline bool ReadExportedSymbols(const std::string& path, std::vector<std::string>& names, std::string& error)
{
    std::vector<char> bytes;
    Elf64_Ehdr header;
    std::vector<Elf64_Shdr> sections;
    if (!ReadElf(path, bytes, header, sections, error))
        return false;
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size())
            continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        if (section.sh_offset + section.sh_size > bytes.size() ||
            strings.sh_offset + strings.sh_size > bytes.size() || section.sh_entsize != sizeof(Elf64_Sym))
            break;
        const size_t count = section.sh_size / sizeof(Elf64_Sym);
        for (size_t i = 1; i < count; ++i)
        {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + section.sh_offset + i * sizeof(Elf64_Sym), sizeof symbol);
            const int binding = ELF64_ST_BIND(symbol.st_info);
            const int visibility = ELF64_ST_VISIBILITY(symbol.st_other);
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                (visibility != STV_DEFAULT && visibility != STV_PROTECTED) || symbol.st_name >= strings.sh_size)
                continue;
            const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
            names.emplace_back(name, strnlen(name, strings.sh_size - symbol.st_name));
        }
        return true;
    }
    error = path + " has no dynamic symbol table";
    return false;
}

// The names of the sections of a 64-bit ELF object. False with `error`
// when the file is not a readable 64-bit ELF object.
inline bool ReadSectionNames(const std::string& path, std::vector<std::string>& names, std::string& error)
{
    std::vector<char> bytes;
    Elf64_Ehdr header;
    std::vector<Elf64_Shdr> sections;
    if (!ReadElf(path, bytes, header, sections, error))
        return false;
    if (header.e_shstrndx >= sections.size())
    {
        error = path + " has no section name table";
        return false;
    }
    const Elf64_Shdr& strings = sections[header.e_shstrndx];
    if (strings.sh_offset + strings.sh_size > bytes.size())
    {
        error = path + " has a broken section name table";
        return false;
    }
    for (const Elf64_Shdr& section : sections)
        if (section.sh_name < strings.sh_size)
        {
            const char* name = bytes.data() + strings.sh_offset + section.sh_name;
            names.emplace_back(name, strnlen(name, strings.sh_size - section.sh_name));
        }
    return true;
}

// The size of the thread-local block of a 64-bit ELF object (0 without
// one), and whether it asks for static TLS (DF_STATIC_TLS): then the
// dynamic loader places the block in every thread's static TLS, also when
// the object is loaded with dlopen. False with `error` when the file is not
// a readable 64-bit ELF object or its program headers are broken.
inline bool ReadThreadLocalLayout(const std::string& path, uint64_t& size, bool& staticTls, std::string& error)
{
    std::vector<char> bytes;
    Elf64_Ehdr header;
    std::vector<Elf64_Shdr> sections;
    if (!ReadElf(path, bytes, header, sections, error))
        return false;
    if (header.e_phentsize != sizeof(Elf64_Phdr) ||
        header.e_phoff + static_cast<uint64_t>(header.e_phnum) * sizeof(Elf64_Phdr) > bytes.size())
    {
        error = path + " has broken program headers";
        return false;
    }
    size = 0;
    staticTls = false;
    for (int i = 0; i < header.e_phnum; ++i)
    {
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes.data() + header.e_phoff + static_cast<uint64_t>(i) * sizeof segment,
                    sizeof segment);
        if (segment.p_type == PT_TLS)
            size = segment.p_memsz;
        if (segment.p_type != PT_DYNAMIC || segment.p_offset + segment.p_filesz > bytes.size())
            continue;
        for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= segment.p_filesz; at += sizeof(Elf64_Dyn))
        {
            Elf64_Dyn entry;
            std::memcpy(&entry, bytes.data() + segment.p_offset + at, sizeof entry);
            if (entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag == DT_FLAGS && (entry.d_un.d_val & DF_STATIC_TLS) != 0)
                staticTls = true;
        }
    }
    return true;
}

// One relocation that the dynamic loader applies: its type (of the
// object's machine) and the symbol it names ("" for none), with whether the
// object defines that symbol itself.
struct SDynamicRelocation
{
    uint32_t type;
    std::string symbol;
    bool defined;
};

// The relocations of the sections of a 64-bit ELF object that the dynamic
// loader applies (".rela.dyn", ".rela.plt": those with addends over the
// dynamic symbol table), and the object's machine (EM_X86_64...). False
// with `error` when the file is not a readable 64-bit ELF object or a
// relocation section is broken.
inline bool ReadDynamicRelocations(const std::string& path, uint16_t& machine,
                                   std::vector<SDynamicRelocation>& relocations, std::string& error)
{
    std::vector<char> bytes;
    Elf64_Ehdr header;
    std::vector<Elf64_Shdr> sections;
    if (!ReadElf(path, bytes, header, sections, error))
        return false;
    machine = header.e_machine;
    const auto inFile = [&](const Elf64_Shdr& section)
    { return section.sh_offset <= bytes.size() && section.sh_size <= bytes.size() - section.sh_offset; };
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_type != SHT_RELA || section.sh_link >= sections.size() ||
            sections[section.sh_link].sh_type != SHT_DYNSYM)
            continue;
        const Elf64_Shdr& symbols = sections[section.sh_link];
        const Elf64_Shdr& strings = symbols.sh_link < sections.size() ? sections[symbols.sh_link] : symbols;
        if (!inFile(section) || !inFile(symbols) || !inFile(strings) || section.sh_entsize != sizeof(Elf64_Rela) ||
            symbols.sh_entsize != sizeof(Elf64_Sym))
        {
            error = path + " has a broken relocation section";
            return false;
        }
        for (uint64_t at = 0; at + sizeof(Elf64_Rela) <= section.sh_size; at += sizeof(Elf64_Rela))
        {
            Elf64_Rela relocation;
            std::memcpy(&relocation, bytes.data() + section.sh_offset + at, sizeof relocation);
            SDynamicRelocation entry{static_cast<uint32_t>(ELF64_R_TYPE(relocation.r_info)), std::string(), false};
            const uint64_t index = ELF64_R_SYM(relocation.r_info);
            if (index != 0 && (index + 1) * sizeof(Elf64_Sym) <= symbols.sh_size)
            {
                Elf64_Sym symbol;
                std::memcpy(&symbol, bytes.data() + symbols.sh_offset + index * sizeof(Elf64_Sym), sizeof symbol);
                entry.defined = symbol.st_shndx != SHN_UNDEF;
                if (symbol.st_name < strings.sh_size)
                {
                    const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
                    entry.symbol.assign(name, strnlen(name, strings.sh_size - symbol.st_name));
                }
            }
            else
            {
                // No symbol: a value of the object itself.
                entry.defined = true;
            }
            relocations.push_back(entry);
        }
    }
    return true;
}

// The relocation types of `machine` that make code reach a thread-local
// through the dynamic TLS (general- and local-dynamic: a module id and an
// offset that code hands to __tls_get_addr; or a TLS descriptor). False for
// a machine whose types are not known here. Initial-exec thread-locals use
// other types (R_X86_64_TPOFF64, R_AARCH64_TLS_TPREL).
inline bool ReadDynamicTlsRelocationTypes(uint16_t machine, std::vector<uint32_t>& types)
{
    switch (machine)
    {
    case EM_X86_64:
        types = {R_X86_64_DTPMOD64, R_X86_64_DTPOFF64, R_X86_64_TLSDESC};
        return true;
    case EM_AARCH64:
        types = {R_AARCH64_TLS_DTPMOD, R_AARCH64_TLS_DTPREL, R_AARCH64_TLSDESC};
        return true;
    default:
        return false;
    }
}

} // namespace ZarvoTest
