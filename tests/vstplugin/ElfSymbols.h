#pragma once

// Reads the dynamic symbol table of a 64-bit ELF shared object, as the
// dynamic loader sees it (the symbols that the library defines and
// exports), the names of its sections and how its thread-locals are laid
// out.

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

} // namespace ZarvoTest
