#pragma once
// The directory of public offices: voivodeships, their districts (powiaty)
// and communes (gminy), and other institutions, read once from the four
// address files of the data folder.
//
// Each file is text in Windows-1250 (taken into the program's code page),
// one record a line after a header line; blank lines are skipped. Fields are
// separated by ";": leading spaces are skipped, a field that starts with a
// double quote runs to the next double quote (which may hide a ";"), and the
// next field starts after the next ";". Missing trailing fields stay empty;
// number fields that are not a whole number count as 0. In names "<br>"
// becomes a space, in addresses a line break.

#include <string>
#include <string_view>
#include <vector>

class TiLoader;

// One office of the directory.
struct TiAdres {
    int Wojewodztwo = 0; // voivodeship number (0: a central institution)
    int Powiat = 0;      // district number
    int Gmina = 0;       // commune number
    std::string Nazwa;   // name of the voivodeship, district or commune
    std::string Rodzaj;  // kind of district or commune
    std::string Urzad;   // office name
    std::string Adres;   // address, lines separated by "\n"
    std::string Email;
    std::string Www;     // web address without its scheme

    // The text a list shows: name, " (", kind and ")".
    std::string ListText() const;
};

// Which list a file fills (and so which columns its lines hold).
enum class TiAddressList { alVoivodeships, alDistricts, alCommunes, alOthers };

// The fields of one line.
std::vector<std::string> SplitAddressLine(std::string_view line);

// The records of one file's bytes (header and blank lines skipped), in the
// file's order; text converted from Windows-1250 to the program's code page.
std::vector<TiAdres> ReadAddressFile(std::string_view bytes, TiAddressList list);

class TiOfficeDirectory {
public:
    // The four files through the loader; a missing, empty or unreadable
    // file leaves its list empty.
    void Load(TiLoader& loader);
    bool Loaded() const { return loaded_; }
    void Set(TiAddressList list, std::vector<TiAdres> records);

    const std::vector<TiAdres>& Voivodeships() const { return voivodeships_; }
    const std::vector<TiAdres>& Districts() const { return districts_; }
    const std::vector<TiAdres>& Communes() const { return communes_; }
    const std::vector<TiAdres>& Others() const { return others_; }

    // The districts of voivodeship v, in file order.
    std::vector<const TiAdres*> DistrictsOf(int voivodeship) const;
    // The communes of a district, in file order.
    std::vector<const TiAdres*> CommunesOf(const TiAdres& district) const;
    // The first record of list whose ListText is text (null: none).
    static const TiAdres* Find(const std::vector<const TiAdres*>& list, const std::string& text);
    // The first voivodeship record numbered v (null: none).
    const TiAdres* Voivodeship(int voivodeship) const;

    // The data folder's names of the four files.
    static const char* FileName(TiAddressList list);

private:
    std::vector<TiAdres> voivodeships_;
    std::vector<TiAdres> districts_;
    std::vector<TiAdres> communes_;
    std::vector<TiAdres> others_;
    bool loaded_ = false;
};
