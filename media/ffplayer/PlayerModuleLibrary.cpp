/*
 * Loads the player module with dlopen and looks up its two factory functions. It keeps them in
 * file-level pointers that the static accessors return. The handle stays open after a successful
 * load.
 */
#include "media/ffplayer/PlayerModuleLibrary.h"

#include <QDir>

#include <dlfcn.h>

namespace media {

namespace {
PlayerModuleFactory g_factory = nullptr;
EncoderModuleFactory g_encoderFactory = nullptr;
}

bool PlayerModuleLibrary::Load(const QString& folder, QString& error)
{
    // A loaded module is reused, and the folder is then ignored.
    if (g_factory)
        return true;
    const QString path = QDir(folder).filePath(kPlayerModuleFileName);
    // Clears any earlier loader error so the messages below describe these calls.
    dlerror();
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? QString::fromLocal8Bit(reason) : "cannot load " + path;
        return false;
    }
    // On a missing symbol the handle is closed and nothing is stored, so a later Load tries again.
    auto factory = reinterpret_cast<PlayerModuleFactory>(dlsym(handle, kPlayerModuleFactoryName));
    if (!factory) {
        const char* reason = dlerror();
        error = reason ? QString::fromLocal8Bit(reason) : path + " has no player";
        dlclose(handle);
        return false;
    }
    auto encoderFactory = reinterpret_cast<EncoderModuleFactory>(dlsym(handle, kEncoderModuleFactoryName));
    if (!encoderFactory) {
        const char* reason = dlerror();
        error = reason ? QString::fromLocal8Bit(reason) : path + " has no converter";
        dlclose(handle);
        return false;
    }
    g_factory = factory;
    g_encoderFactory = encoderFactory;
    return true;
}

bool PlayerModuleLibrary::Loaded() { return g_factory != nullptr; }

PlayerModuleFactory PlayerModuleLibrary::Factory() { return g_factory; }

EncoderModuleFactory PlayerModuleLibrary::EncoderFactory() { return g_encoderFactory; }

} // namespace media
