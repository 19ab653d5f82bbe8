/*
 * Implements the filers. The base class owns a list of items. The folder filer maps a localized
 * name to a file, and the archive filer asks its storages before falling back to the folder. Items
 * add themselves to their owner's list when built and remove themselves when destroyed. They get
 * their bytes by calling the owner's virtual Load, so the filer class decides where the bytes come
 * from.
 */
#include "resources/iFilers.h"

#include "core/Exceptions.h"
#include "core/Files.h"
#include "components/Properties.h"
#include "resources/ResourcePaths.h"

#include <algorithm>

// --- TiFiler ---

const TClassInfo& TiFiler::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiFiler>("TiFiler", {});
    return info;
}

TiFiler::~TiFiler()
{
    // Each item's destructor erases itself from items_, so deleting the back element shrinks the
    // vector and the loop ends once every item is gone.
    while (!items_.empty())
        delete items_.back();
}

TiFilerItem* TiFiler::Add(const std::string& name)
{
    // The item's constructor appends itself to items_, so the returned pointer is already owned
    // and counted.
    return new TiFilerItem(*this, name);
}

TiFilerItem* TiFiler::Item(int index) const
{
    // With no items, Count() is 0 and any index raises, with the message reading (0..-1).
    if (index < 0 || index >= Count())
        throw EListError("TiFile index (" + std::to_string(index) + ") is out of bounds (0.." +
                         std::to_string(Count() - 1) + ") in TiFiler.StreamGet.");
    return items_[static_cast<size_t>(index)];
}

// --- TiFilerDirectory ---

const TClassInfo& TiFilerDirectory::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiFilerDirectory>("TiFilerDirectory", {
        Property("Path", &TiFilerDirectory::Path, &TiFilerDirectory::SetPath),
        Property("Language", &TiFilerDirectory::Language, &TiFilerDirectory::SetLanguage),
    });
    return info;
}

void TiFilerDirectory::SetPath(const std::string& path)
{
    // An empty path stays empty, so FilePath leaves names relative to the current folder; "data"
    // becomes "data\".
    path_ = path.empty() ? std::string() : IncludeTrailingBackslash(path);
}

std::string TiFilerDirectory::Localize(const std::string& name) const
{
    return LocalizedName(name, language_);
}

std::string TiFilerDirectory::FilePath(const std::string& name) const
{
    const std::string localized = Localize(name);
    // A colon marks a drive path: "c:\x.png" is used unchanged, while "x.png" with path "data\"
    // gives "data\x.png".
    return localized.find(':') != std::string::npos ? localized : path_ + localized;
}

bool TiFilerDirectory::Load(const std::string& name, TMemoryStream& stream)
{
    const std::string path = FilePath(name);
    if (!FileExists(path))
        return false;
    // LoadFromFile can still fail after the existence check; any standard exception becomes false,
    // so Load keeps its no-raise rule.
    try {
        stream.LoadFromFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TiFilerDirectory::Exists(const std::string& name)
{
    return FileExists(FilePath(name));
}

// --- TiDirectorFiler ---

const TClassInfo& TiDirectorFiler::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiDirectorFiler>("TiDirectorFiler", {
        Property("Storage", &TiDirectorFiler::Storage, &TiDirectorFiler::SetStorage),
        Property("Storage1", &TiDirectorFiler::Storage1, &TiDirectorFiler::SetStorage1),
        Property("Storage2", &TiDirectorFiler::Storage2, &TiDirectorFiler::SetStorage2),
        Property("Storage3", &TiDirectorFiler::Storage3, &TiDirectorFiler::SetStorage3),
        Property("Storage4", &TiDirectorFiler::Storage4, &TiDirectorFiler::SetStorage4),
        Property("Storage5", &TiDirectorFiler::Storage5, &TiDirectorFiler::SetStorage5),
    });
    return info;
}

bool TiDirectorFiler::Load(const std::string& name, TMemoryStream& stream)
{
    const std::string localized = Localize(name);
    // FirstWith picks the lowest-numbered set storage holding the name, so Storage wins over
    // Storage1. The base Load is given the raw name because it localizes the name itself.
    if (TiStorage* storage = storages_.FirstWith(localized)) {
        storage->Extract(localized, stream);
        return true;
    }
    return TiFilerDirectory::Load(name, stream);
}

bool TiDirectorFiler::Exists(const std::string& name)
{
    return storages_.FirstWith(Localize(name)) != nullptr || TiFilerDirectory::Exists(name);
}

// --- TiFilerItem ---

TiFilerItem::TiFilerItem(TiFiler& owner, const std::string& name) : owner_(owner), name_(name)
{
    owner_.items_.push_back(this);
}

TiFilerItem::~TiFilerItem()
{
    auto& items = owner_.items_;
    items.erase(std::find(items.begin(), items.end(), this));
}

void TiFilerItem::SetLoaded(bool loaded)
{
    // Asking for the current state does nothing, so SetLoaded(true) never reloads a loaded item.
    if (loaded == Loaded())
        return;
    if (loaded)
        Load();
    else
        stream_.reset();
}

void TiFilerItem::Load()
{
    // Bytes go into a local stream first, so a failed Load leaves stream_ null and Loaded() false.
    auto stream = std::make_unique<TMemoryStream>();
    if (!owner_.Load(name_, *stream))
        return;
    // Rewound so that readers start at the first byte, whichever source filled the stream.
    stream->SetPosition(0);
    stream_ = std::move(stream);
}

bool TiFilerItem::Acquire()
{
    // Successive callers share one stream, each starting again at byte 0.
    if (Loaded())
        stream_->SetPosition(0);
    else
        Load();
    return Loaded();
}
