#include "reclip/TimeLeft.h"

#include <algorithm>
#include <cmath>

namespace reclip {
namespace {

// Media within this much of the end counts as all converted: the last
// frame's time is its start, not its end.
constexpr qint64 kCompleteSlack_us = 100'000;

} // namespace

void ConversionRates::Record(const QString& profile, const ConversionPhases& phases)
{
    if (phases.Media_us <= 0 || phases.Converting_ms <= 0) {
        return;
    }
    for (Totals* totals : {&profiles_[profile], &all_}) {
        totals->media_us += phases.Media_us;
        totals->converting_ms += phases.Converting_ms;
        totals->opening_ms += phases.Opening_ms;
        totals->finishing_ms += phases.Finishing_ms;
        ++totals->count;
    }
}

void ConversionRates::Restore(const QString& profile, const Totals& totals)
{
    if (totals.media_us <= 0 || totals.converting_ms <= 0 || totals.count <= 0 || profiles_.contains(profile)) {
        return;
    }
    profiles_.insert(profile, totals);
    all_.media_us += totals.media_us;
    all_.converting_ms += totals.converting_ms;
    all_.opening_ms += totals.opening_ms;
    all_.finishing_ms += totals.finishing_ms;
    all_.count += totals.count;
}

const ConversionRates::Totals* ConversionRates::TotalsFor(const QString& profile) const
{
    const auto found = profiles_.constFind(profile);
    if (found != profiles_.constEnd()) {
        return &found.value();
    }
    return all_.count > 0 ? &all_ : nullptr;
}

std::optional<double> ConversionRates::Rate(const QString& profile) const
{
    const Totals* totals = TotalsFor(profile);
    if (!totals) {
        return std::nullopt;
    }
    return static_cast<double>(totals->media_us) / static_cast<double>(totals->converting_ms);
}

std::optional<double> ConversionRates::TypicalRate(std::optional<double> running) const
{
    double sum = running.value_or(0.0);
    int count = running ? 1 : 0;
    for (const Totals& totals : profiles_) {
        sum += static_cast<double>(totals.media_us) / static_cast<double>(totals.converting_ms);
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return sum / count;
}

std::optional<qint64> ConversionRates::Opening_ms(const QString& profile) const
{
    const Totals* totals = TotalsFor(profile);
    return totals ? std::optional<qint64>(totals->opening_ms / totals->count) : std::nullopt;
}

std::optional<qint64> ConversionRates::Finishing_ms(const QString& profile) const
{
    const Totals* totals = TotalsFor(profile);
    return totals ? std::optional<qint64>(totals->finishing_ms / totals->count) : std::nullopt;
}

ItemTimeLeft::ItemTimeLeft(qint64 start_ms, qint64 length_us)
    : start_ms_(start_ms)
    , length_us_(length_us)
    , last_ms_(start_ms)
{
}

void ItemTimeLeft::Progress(qint64 now_ms, qint64 converted_us, qint64 length_us)
{
    if (length_us > 0) {
        length_us_ = length_us;
    }
    converted_us = std::max<qint64>(converted_us, 0);
    if (converted_us > converted_us_) {
        if (!firstMediaAt_ms_) {
            // The first media converted: a rough rate since the start,
            // opening included, until a second report gives a true one.
            firstMediaAt_ms_ = now_ms;
            firstMedia_us_ = converted_us;
            rate_ = static_cast<double>(converted_us) / static_cast<double>(std::max<qint64>(1, now_ms - start_ms_));
        } else if (!seeded_) {
            // The mean since the first media seeds the smoothing.
            seeded_ = true;
            rate_ = static_cast<double>(converted_us - firstMedia_us_) /
                    static_cast<double>(std::max<qint64>(1, now_ms - *firstMediaAt_ms_));
        } else {
            const qint64 dt_ms = std::max<qint64>(1, now_ms - last_ms_);
            // A burst or a lull of one report counts at most as twice or half
            // the rate so far: reports come in uneven steps of media.
            const double instant = std::clamp(static_cast<double>(converted_us - converted_us_) / static_cast<double>(dt_ms),
                                              *rate_ / 2.0, *rate_ * 2.0);
            const double weight = 1.0 - std::exp(-static_cast<double>(dt_ms) / kRateTimeConstant_ms);
            rate_ = *rate_ + weight * (instant - *rate_);
        }
        converted_us_ = converted_us;
        last_ms_ = now_ms;
    } else if (now_ms > last_ms_ && rate_ && converted_us_ > 0 && !completeAt_ms_) {
        // No media for a while: the rate can be no more than what a report
        // now would show, so a stall shows as a slower rate.
        const double ceiling = static_cast<double>(converted_us_) /
                               static_cast<double>(std::max<qint64>(1, now_ms - *firstMediaAt_ms_));
        rate_ = std::min(*rate_, std::max(ceiling, *rate_ * 0.5));
    }
    if (!completeAt_ms_ && length_us_ > 0 && converted_us_ >= length_us_ - kCompleteSlack_us) {
        completeAt_ms_ = now_ms;
    }
}

std::optional<qint64> ItemTimeLeft::Left_ms(qint64 now_ms, std::optional<double> learnedRate,
                                            std::optional<qint64> learnedFinishing_ms) const
{
    const std::optional<double> rate = rate_ ? rate_ : learnedRate;
    if (!rate || *rate <= 0 || length_us_ <= 0) {
        return std::nullopt;
    }
    const qint64 media_ms = static_cast<qint64>(std::llround(static_cast<double>(length_us_) / *rate));
    const qint64 finishing_ms =
        learnedFinishing_ms ? *learnedFinishing_ms : static_cast<qint64>(std::llround(media_ms * kFinishingShare));
    if (completeAt_ms_) {
        return std::max<qint64>(0, finishing_ms - (now_ms - *completeAt_ms_));
    }
    const qint64 rest_us = std::max<qint64>(0, length_us_ - converted_us_);
    const qint64 rest_ms = static_cast<qint64>(std::llround(static_cast<double>(rest_us) / *rate));
    return rest_ms + finishing_ms;
}

ConversionPhases ItemTimeLeft::Phases(qint64 end_ms) const
{
    ConversionPhases phases;
    phases.Media_us = converted_us_ - firstMedia_us_;
    const qint64 firstMedia = firstMediaAt_ms_.value_or(end_ms);
    const qint64 complete = completeAt_ms_.value_or(last_ms_);
    phases.Opening_ms = std::max<qint64>(0, firstMedia - start_ms_);
    phases.Converting_ms = std::max<qint64>(0, complete - firstMedia);
    if (phases.Media_us <= 0 && converted_us_ > 0) {
        // All media came in one report: the time up to it, opening
        // included, is all there is to tell the rate by.
        phases.Media_us = converted_us_;
        phases.Converting_ms = std::max<qint64>(1, complete - start_ms_);
        phases.Opening_ms = 0;
    }
    phases.Finishing_ms = std::max<qint64>(0, end_ms - complete);
    return phases;
}

} // namespace reclip
