/*
 * Decides how a new voice is made. A factory installed by SetSpeechServiceFactory wins while it is
 * non-empty; otherwise the linked media's makePlayer makes the voice.
 */
#include "platform/speech/speechservice.h"

#include "platform/media/media.h"

namespace bilu {
namespace {

std::function<std::unique_ptr<SpeechService>()> &factory()
{
    static std::function<std::unique_ptr<SpeechService>()> f;
    return f;
}

} // namespace

std::unique_ptr<SpeechService> CreateSpeechService()
{
    if (factory())
        return factory()();
    return Speech().makePlayer();
}

void SetSpeechServiceFactory(std::function<std::unique_ptr<SpeechService>()> f)
{
    factory() = std::move(f);
}

} // namespace bilu
