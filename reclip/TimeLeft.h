#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace reclip {

// The phases of one conversion, in wall milliseconds: from the start to the
// first media converted (opening), the media itself, and from all media
// converted to the end of the task (encoder flush, trailer, renaming).
struct ConversionPhases {
    qint64 Media_us = 0;
    qint64 Opening_ms = 0;
    qint64 Converting_ms = 0;
    qint64 Finishing_ms = 0;
};

// What the conversions of a run have shown: media time converted per wall
// millisecond and the fixed costs around it, per profile and over all.
class ConversionRates {
public:
    // What the conversions of one profile (or of all) add up to.
    struct Totals {
        qint64 media_us = 0;
        qint64 converting_ms = 0;
        qint64 opening_ms = 0;
        qint64 finishing_ms = 0;
        int count = 0;
    };

    void Record(const QString& profile, const ConversionPhases& phases);
    // Media µs per wall ms on `profile`, else over all profiles; none before
    // a conversion has ended.
    std::optional<double> Rate(const QString& profile) const;
    // The average opening and finishing costs of `profile`, else over all.
    std::optional<qint64> Opening_ms(const QString& profile) const;
    std::optional<qint64> Finishing_ms(const QString& profile) const;
    bool Knows(const QString& profile) const { return profiles_.contains(profile); }
    // The rate of a profile not seen yet: the mean of the profiles' rates,
    // each profile counting once, with `running` (the live rate of an item
    // whose profile has not ended yet) as one more; none without any.
    std::optional<double> TypicalRate(std::optional<double> running) const;

    // The totals per profile, as kept between runs, and back.
    const QHash<QString, Totals>& Profiles() const { return profiles_; }
    void Restore(const QString& profile, const Totals& totals);

private:
    const Totals* TotalsFor(const QString& profile) const;

    QHash<QString, Totals> profiles_;
    Totals all_;
};

// The share of an item's conversion time counted for finishing its file
// until a finish has been seen.
inline constexpr double kFinishingShare = 0.03;

// Time left of the item being converted, from the media time converted
// against wall time. The rate is smoothed exponentially (time constant
// kRateTimeConstant_ms) so a slow or quick moment moves it little; the
// finishing after the last media counts as the rates have seen it, else as
// kFinishingShare of the conversion.
class ItemTimeLeft {
public:
    static constexpr qint64 kRateTimeConstant_ms = 3000;

    ItemTimeLeft(qint64 start_ms, qint64 length_us);

    // A progress report at wall time `now_ms`: `converted_us` of
    // `length_us` (0: the length given at the start).
    void Progress(qint64 now_ms, qint64 converted_us, qint64 length_us);

    // Wall time still needed, or none before a rate is known. `rate` and
    // `finishing_ms` are what earlier conversions of the profile showed.
    std::optional<qint64> Left_ms(qint64 now_ms, std::optional<double> learnedRate,
                                  std::optional<qint64> learnedFinishing_ms) const;

    // Media µs per wall ms, smoothed; none before the media moved.
    std::optional<double> Rate() const { return rate_; }
    bool MediaComplete() const { return completeAt_ms_.has_value(); }
    qint64 Length_us() const { return length_us_; }
    qint64 Converted_us() const { return converted_us_; }

    // The phases once the task has ended at `end_ms`.
    ConversionPhases Phases(qint64 end_ms) const;

private:
    qint64 start_ms_;
    qint64 length_us_;
    qint64 converted_us_ = 0;
    qint64 last_ms_ = 0;
    std::optional<qint64> firstMediaAt_ms_;
    qint64 firstMedia_us_ = 0;
    bool seeded_ = false;
    std::optional<qint64> completeAt_ms_;
    std::optional<double> rate_;
};

} // namespace reclip
