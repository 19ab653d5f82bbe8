#include "imaging/iBitmapsStretch.h"

#include "core/Exceptions.h"
#include "imaging/iBitmapsRows.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t one = int64_t(1) << 24;  // 1.0 in positions
constexpr int64_t half = int64_t(1) << 23; // 0.5 in positions

// How one axis is resampled: source length S into destination length D.
struct TAxis {
    int32_t Source = 0;
    int32_t Dest = 0;
    // Reduction: floor(D / S * 2^24); enlargement: floor(S / D * 2^24).
    int64_t Step = 0;

    bool Reduces() const { return Dest < Source; }
    bool Enlarges() const { return Dest > Source; }
};

TAxis MakeAxis(int32_t source, int32_t dest)
{
    TAxis axis {source, dest, 0};
    if (axis.Reduces())
        axis.Step = (int64_t(dest) << 24) / source;
    else if (axis.Enlarges())
        axis.Step = (int64_t(source) << 24) / dest;
    return axis;
}

// --- Sampled: which source pixel each destination pixel takes ---

std::vector<int32_t> SampleMap(const TAxis& axis)
{
    std::vector<int32_t> map(size_t(axis.Dest), axis.Source - 1);
    if (axis.Reduces()) {
        // One source pixel each time the accumulator reaches 1.0; the pixels
        // after a taken one that cannot reach it are jumped.
        const int32_t skip = axis.Source / axis.Dest - 1;
        int64_t accumulator = axis.Step + half;
        int32_t taken = 0;
        for (int32_t i = 0; i < axis.Source && taken < axis.Dest; ++i) {
            if (accumulator >= one) {
                map[taken++] = i;
                accumulator -= one;
                i += skip;
                accumulator += skip * axis.Step;
            }
            accumulator += axis.Step;
        }
    } else if (axis.Enlarges()) {
        // The source pixel moves on whenever the accumulator reaches 2.0.
        int64_t accumulator = one - axis.Step;
        int32_t i = 0;
        for (int32_t d = 0; d < axis.Dest; ++d) {
            accumulator += axis.Step;
            if (accumulator >= 2 * one) {
                ++i;
                accumulator -= one;
            }
            map[d] = std::min(i, axis.Source - 1);
        }
    } else {
        for (int32_t d = 0; d < axis.Dest; ++d)
            map[d] = d;
    }
    return map;
}

void StretchSampled(const TiBitmap& source, TiBitmap& dest)
{
    const TiRowForm form = CommonRowForm(source, dest);
    const int size = RowFormBytes(form);
    const std::vector<int32_t> columns = SampleMap(MakeAxis(source.Width(), dest.Width()));
    const std::vector<int32_t> rows = SampleMap(MakeAxis(source.Height(), dest.Height()));
    TiRowReader reader(source, form);
    TiRowWriter writer(dest, form);
    std::vector<uint8_t> out(size_t(dest.Width()) * size);
    for (int32_t y = 0; y < dest.Height(); ++y) {
        const uint8_t* in = reader.Read(0, rows[y], source.Width());
        for (int32_t x = 0; x < dest.Width(); ++x)
            std::copy_n(in + int64_t(columns[x]) * size, size, out.data() + int64_t(x) * size);
        writer.Write(out.data(), 0, y, dest.Width());
    }
}

// --- Filtered ---

// Accumulator rows: one value per channel of every destination pixel,
// scaled by 4096.
using TAccumulator = std::vector<int64_t>;

// Box filter: each source value adds to the cell it falls in, split between
// two cells where it straddles their border. Channels is 1 or 4 (rows of
// 8-bit gray or of 32-bit colour).
template<int channels>
void ReduceRow(const uint8_t* in, const TAxis& axis, TAccumulator& out)
{
    const int64_t weight = axis.Step >> 12;
    int64_t position = 0;
    int32_t cell = 0;
    for (int32_t i = 0; i < axis.Source; ++i) {
        const uint8_t* v = in + int64_t(i) * channels;
        int64_t next = position + axis.Step;
        if (next > one) {
            const int64_t before = (one - position) >> 12;
            next -= one;
            const int64_t after = next >> 12;
            for (int c = 0; c < channels; ++c)
                out[size_t(cell) * channels + c] += v[c] * before;
            ++cell;
            if (i != axis.Source - 1 && cell < axis.Dest) {
                for (int c = 0; c < channels; ++c)
                    out[size_t(cell) * channels + c] += v[c] * after;
            }
        } else if (cell < axis.Dest) {
            for (int c = 0; c < channels; ++c)
                out[size_t(cell) * channels + c] += v[c] * weight;
        }
        position = next;
    }
}

// Where the destination pixels of an enlargement fall, one after the other:
// a position starts at 0 and advances by the step; before the first source
// centre (half a pixel) it takes the first value, then it lies between the
// centres of a pair at fraction f (the pair moving on whenever f passes
// 2^24 - 1), and beyond the last pair it takes the last value.
class TInterpolation {
public:
    enum TPlace { First, Between, Last };

    explicit TInterpolation(const TAxis& axis) : axis_(axis) {}

    TPlace Next()
    {
        const int64_t position = position_;
        position_ += axis_.Step;
        if (position < half)
            return First;
        fraction_ = position - half - int64_t(pair_) * one;
        while (fraction_ > one - 1) {
            ++pair_;
            fraction_ -= one;
        }
        return pair_ + 1 >= axis_.Source ? Last : Between;
    }
    int32_t Pair() const { return pair_; }
    // The weights of the pair's two values, 12 fraction bits each.
    int64_t LeftWeight() const { return (one - fraction_) >> 12; }
    int64_t RightWeight() const { return fraction_ >> 12; }

private:
    TAxis axis_;
    int64_t position_ = 0;
    int32_t pair_ = 0;
    int64_t fraction_ = 0;
};

// Linear interpolation between the centres of neighbouring source values.
template<int channels>
void EnlargeRow(const uint8_t* in, const TAxis& axis, TAccumulator& out)
{
    TInterpolation interpolation(axis);
    const uint8_t* last = in + int64_t(axis.Source - 1) * channels;
    for (int32_t d = 0; d < axis.Dest; ++d) {
        int64_t* cell = out.data() + size_t(d) * channels;
        const TInterpolation::TPlace place = interpolation.Next();
        if (place == TInterpolation::Between) {
            const uint8_t* left = in + int64_t(interpolation.Pair()) * channels;
            const uint8_t* right = left + channels;
            for (int c = 0; c < channels; ++c)
                cell[c] = left[c] * interpolation.LeftWeight() + right[c] * interpolation.RightWeight();
        } else {
            const uint8_t* value = place == TInterpolation::First ? in : last;
            for (int c = 0; c < channels; ++c)
                cell[c] = int64_t(value[c]) * 4096;
        }
    }
}

// The horizontal pass over one source row.
class THorizontalPass {
public:
    THorizontalPass(const TiBitmap& source, TiRowForm form, const TAxis& axis)
        : reader_(source, form), axis_(axis), channels_(RowFormBytes(form))
    {
    }

    int Channels() const { return channels_; }
    size_t Length() const { return size_t(axis_.Dest) * channels_; }

    void Run(int32_t y, TAccumulator& out)
    {
        out.assign(Length(), 0);
        const uint8_t* in = reader_.Read(0, y, axis_.Source);
        if (axis_.Reduces()) {
            channels_ == 1 ? ReduceRow<1>(in, axis_, out) : ReduceRow<4>(in, axis_, out);
        } else if (axis_.Enlarges()) {
            channels_ == 1 ? EnlargeRow<1>(in, axis_, out) : EnlargeRow<4>(in, axis_, out);
        } else {
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = int64_t(in[i]) * 4096;
        }
    }

private:
    TiRowReader reader_;
    TAxis axis_;
    int channels_;
};

uint8_t ToByte(int64_t value)
{
    return uint8_t(std::clamp<int64_t>(value, 0, 255));
}

// Writes destination rows made from accumulator rows.
class TRowOutput {
public:
    TRowOutput(TiBitmap& dest, TiRowForm form, size_t length) : writer_(dest, form), dest_(dest), row_(length) {}

    template<class TValue>
    void Write(int32_t y, TValue value)
    {
        for (size_t i = 0; i < row_.size(); ++i)
            row_[i] = ToByte(value(i));
        writer_.Write(row_.data(), 0, y, dest_.Width());
    }

private:
    TiRowWriter writer_;
    TiBitmap& dest_;
    std::vector<uint8_t> row_;
};

// Box filter over rows: whole source rows add up in a running row, a row
// straddling the border of two destination rows is split between them.
void ReduceRows(THorizontalPass& pass, const TAxis& axis, TRowOutput& output)
{
    const int64_t weight = std::max<int64_t>(axis.Step >> 12, 1);
    const int64_t divisor = (int64_t(axis.Source) * 4096) / axis.Dest;
    TAccumulator running(pass.Length(), 0);
    TAccumulator row;
    int64_t position = 0;
    int32_t written = 0;
    for (int32_t y = 0; y < axis.Source; ++y) {
        pass.Run(y, row);
        int64_t next = position + axis.Step;
        if (next <= one) {
            for (size_t i = 0; i < row.size(); ++i)
                running[i] += row[i];
        } else {
            const int64_t share = (one - position) / weight;
            if (written < axis.Dest) {
                output.Write(written++, [&](size_t i) { return (running[i] + row[i] * share / 4096) / divisor; });
            }
            next -= one;
            for (size_t i = 0; i < row.size(); ++i)
                running[i] = row[i] * (next >> 12) / weight;
        }
        position = next;
    }
    // The last destination row: what the running row holds, for the share of
    // a row it covers.
    const int64_t covered = std::max<int64_t>(position >> 12, 1);
    while (written < axis.Dest)
        output.Write(written++, [&](size_t i) { return running[i] / covered * 4096 / divisor; });
}

// Linear interpolation between the centres of neighbouring rows.
void EnlargeRows(THorizontalPass& pass, const TAxis& axis, TRowOutput& output)
{
    // The horizontal results of two neighbouring source rows, kept while
    // destination rows fall between them.
    TAccumulator upper;
    TAccumulator lower;
    int32_t upperRow = -1;
    int32_t lowerRow = -1;
    auto rowsOf = [&](int32_t top) {
        if (upperRow != top) {
            if (lowerRow == top) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                pass.Run(top, upper);
                upperRow = top;
            }
        }
        if (top + 1 < axis.Source && lowerRow != top + 1) {
            pass.Run(top + 1, lower);
            lowerRow = top + 1;
        }
    };

    TInterpolation interpolation(axis);
    for (int32_t y = 0; y < axis.Dest; ++y) {
        const TInterpolation::TPlace place = interpolation.Next();
        if (place == TInterpolation::Between) {
            rowsOf(interpolation.Pair());
            const int64_t upperWeight = interpolation.LeftWeight();
            const int64_t lowerWeight = interpolation.RightWeight();
            output.Write(y, [&](size_t i) { return (upper[i] * upperWeight + lower[i] * lowerWeight) >> 24; });
        } else {
            rowsOf(place == TInterpolation::First ? 0 : axis.Source - 1);
            output.Write(y, [&](size_t i) { return upper[i] >> 12; });
        }
    }
}

void StretchFiltered(const TiBitmap& source, TiBitmap& dest)
{
    const TiRowForm form = CommonRowForm(source, dest);
    THorizontalPass pass(source, form, MakeAxis(source.Width(), dest.Width()));
    TRowOutput output(dest, form, pass.Length());
    const TAxis vertical = MakeAxis(source.Height(), dest.Height());
    if (vertical.Reduces()) {
        ReduceRows(pass, vertical, output);
    } else if (vertical.Enlarges()) {
        EnlargeRows(pass, vertical, output);
    } else {
        TAccumulator row;
        for (int32_t y = 0; y < vertical.Dest; ++y) {
            pass.Run(y, row);
            output.Write(y, [&](size_t i) { return row[i] >> 12; });
        }
    }
}

} // namespace

void StretchBitmap(const TiBitmap& source, TiBitmap& dest, int mode)
{
    if (mode == smSampled)
        StretchSampled(source, dest);
    else if (mode == smFiltered)
        StretchFiltered(source, dest);
    else
        throw Exception("stretch style not supported");
}

void TiBitmap::StretchTo(TiBitmap& dest, int mode) const
{
    if (!prepared_)
        throw Exception("can't stretch not prepared bitmap");
    if (!dest.prepared_)
        throw Exception("can't stretch to not ready bitmap");
    if (width_ == dest.width_ && height_ == dest.height_)
        dest.CopyFrom(*this);
    else
        StretchBitmap(*this, dest, mode);
}
