// The dialect's functions on a PostgreSQL server: the statements that make them in a business
// database, in SQL and PL/pgSQL only, so that any stock server runs them. Each computes what the
// file's engine computes with the runtime for the same arguments: dates as serial day numbers,
// True as -1, Null in giving Null out where the runtime does so, errors as "JET<number>".
#include "dao/server/server_functions.h"

namespace dao::detail {

namespace {

// Each statement stands alone and may run again: functions are replaced, and the types,
// collations and operators that cannot be replaced are made only when they are missing.
const char* const kDefinitions[] = {
    R"sql(-- The text rule: letter case and trailing blanks aside, leading blanks not, then code point order.
DO $d$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'jettext' AND collnamespace = current_schema()::regnamespace) THEN
    CREATE COLLATION jettext (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'jet_text' AND typnamespace = current_schema()::regnamespace) THEN
    CREATE DOMAIN jet_text AS bpchar COLLATE jettext;
  END IF;
END $d$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_fail(n integer) RETURNS void LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN RAISE EXCEPTION 'JET%', n; END $f$)sql",
    R"sql(-- A comparison is True (-1) or False (0) wherever the dialect turns it into a number.
CREATE OR REPLACE FUNCTION jet_truth(b boolean) RETURNS smallint LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN b THEN -1 WHEN NOT b THEN 0 END::smallint $f$)sql",
    R"sql(DO $d$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = '-' AND oprleft = 0 AND oprright = 'boolean'::regtype
                 AND oprnamespace = current_schema()::regnamespace) THEN
    CREATE OPERATOR - (RIGHTARG = boolean, FUNCTION = jet_truth);
  END IF;
END $d$)sql",
    R"sql(-- What Not and a condition read of a value: a number is true when it is not 0, as on the file.
CREATE OR REPLACE FUNCTION jet_condition(b boolean) RETURNS boolean LANGUAGE sql IMMUTABLE AS $f$ SELECT b $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_condition(v double precision) RETURNS boolean LANGUAGE sql IMMUTABLE AS
$f$ SELECT v <> 0 $f$)sql",
    R"sql(-- A text read as a number as the runtime reads one: blanks around, a sign, "," between digits of
-- the whole part, an exponent with E or D, "&H"/"&O" radix forms; Null when it is no number.
CREATE OR REPLACE FUNCTION jet_radix(s text, strict boolean) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE base int := 8; pos int := 1; v bigint := 0; n int := 0; c text; d int;
BEGIN
  IF upper(substr(s, 1, 1)) = 'H' THEN base := 16; pos := 2;
  ELSIF upper(substr(s, 1, 1)) = 'O' THEN pos := 2;
  END IF;
  WHILE pos <= length(s) LOOP
    c := lower(substr(s, pos, 1));
    d := strpos('0123456789abcdef', c) - 1;
    EXIT WHEN d < 0 OR d >= base;
    v := v * base + d;
    IF v > 4294967295 THEN PERFORM jet_fail(6); END IF;
    n := n + 1;
    pos := pos + 1;
  END LOOP;
  IF n = 0 OR (strict AND pos <= length(s)) THEN RETURN NULL; END IF;
  IF v <= 65535 THEN RETURN CASE WHEN v >= 32768 THEN v - 65536 ELSE v END; END IF;
  RETURN CASE WHEN v >= 2147483648 THEN v - 4294967296 ELSE v END;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_number(t text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE s text := regexp_replace(t, '^[ \t]+|[ \t]+$', '', 'g'); m text[]; x text;
BEGIN
  IF s = '' THEN RETURN NULL; END IF;
  IF left(s, 1) = '&' THEN RETURN jet_radix(substr(s, 2), true); END IF;
  m := regexp_match(s, '^([+-]?)[ \t]*([0-9]+(?:,[0-9]+)*)?(?:\.([0-9]*))?(?:[eEdD]([+-]?[0-9]+))?$');
  IF m IS NULL OR (coalesce(m[2], '') = '' AND coalesce(m[3], '') = '') THEN RETURN NULL; END IF;
  x := CASE WHEN m[1] = '-' THEN '-' ELSE '' END || coalesce(replace(m[2], ',', ''), '0') || '.' ||
       coalesce(m[3], '') || 'e' || coalesce(m[4], '0');
  BEGIN
    RETURN x::double precision;
  EXCEPTION WHEN numeric_value_out_of_range THEN
    IF abs(x::numeric) >= 1 THEN PERFORM jet_fail(6); END IF;
    RETURN 0;
  END;
END $f$)sql",
    R"sql(-- CDbl of a text: 13 when it is no number.
CREATE OR REPLACE FUNCTION jet_todouble(t text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE d double precision;
BEGIN
  IF t IS NULL THEN PERFORM jet_fail(94); END IF;
  d := jet_number(t);
  IF d IS NULL THEN PERFORM jet_fail(13); END IF;
  RETURN d;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_todouble(v double precision) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF v IS NULL THEN PERFORM jet_fail(94); END IF;
  RETURN v;
END $f$)sql",
    R"sql(-- A number in its general form: `digits` significant digits, "E+NN" beyond them, "0.5" (".5"
-- without the leading zero).
CREATE OR REPLACE FUNCTION jet_general(v double precision, digits integer, lead boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE e text; mant text; ex int; neg boolean := v < 0; out text; whole int;
BEGIN
  IF v = 0 THEN RETURN '0'; END IF;
  IF v = 'NaN'::float8 THEN RETURN 'NaN'; END IF;
  IF v = 'Infinity'::float8 THEN RETURN 'Inf'; END IF;
  IF v = '-Infinity'::float8 THEN RETURN '-Inf'; END IF;
  e := btrim(to_char(abs(v), '9.' || repeat('9', digits - 1) || 'EEEE'));
  mant := replace(split_part(e, 'e', 1), '.', '');
  ex := split_part(e, 'e', 2)::int;
  mant := rtrim(mant, '0');
  IF mant = '' THEN mant := '0'; END IF;
  out := CASE WHEN neg THEN '-' ELSE '' END;
  IF ex < -4 OR ex >= digits THEN
    out := out || left(mant, 1);
    IF length(mant) > 1 THEN out := out || '.' || substr(mant, 2); END IF;
    RETURN out || CASE WHEN ex < 0 THEN 'E-' ELSE 'E+' END || lpad(abs(ex)::text, 2, '0');
  END IF;
  IF ex < 0 THEN
    RETURN out || CASE WHEN lead THEN '0' ELSE '' END || '.' || repeat('0', -ex - 1) || mant;
  END IF;
  whole := ex + 1;
  IF length(mant) <= whole THEN RETURN out || mant || repeat('0', whole - length(mant)); END IF;
  RETURN out || left(mant, whole) || '.' || substr(mant, whole + 1);
END $f$)sql",
    R"sql(-- ---------------------------------------------------------------- dates as serials
CREATE OR REPLACE FUNCTION jet_serial_in_range(s double precision) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT s >= -657434 AND s < 2958465 + 86399.0::float8 / 86400 + 0.5::float8 / 86400 $f$)sql",
    R"sql(-- The whole seconds of a serial, rounded to the nearest second as times are shown.
CREATE OR REPLACE FUNCTION jet_seconds(s double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $f$
SELECT (sign(x) * floor(abs(x) + 0.5))::bigint
FROM (SELECT trunc(s) * 86400 + abs(s - trunc(s)) * 86400 AS x) q $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_day_of(secs bigint) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT CASE WHEN secs % 86400 < 0 THEN secs / 86400 - 1 ELSE secs / 86400 END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_second_of_day(secs bigint) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT CASE WHEN secs % 86400 < 0 THEN secs % 86400 + 86400 ELSE secs % 86400 END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_seconds_to_serial(secs double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $f$
SELECT CASE WHEN d >= 0 THEN d + (secs - d * 86400) / 86400 ELSE d - (secs - d * 86400) / 86400 END
FROM (SELECT floor(secs / 86400) AS d) q $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_date_of(s double precision) RETURNS date LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT DATE '1899-12-30' + jet_day_of(jet_seconds(s))::integer $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_time_of(s double precision) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT jet_second_of_day(jet_seconds(s))::integer $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_two_digit_year(y integer, digits integer) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT CASE WHEN digits > 2 THEN y WHEN y < 30 THEN 2000 + y ELSE 1900 + y END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_valid_ymd(y integer, m integer, d integer) RETURNS boolean LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
BEGIN
  IF y < 100 OR y > 9999 OR m < 1 OR m > 12 OR d < 1 THEN RETURN false; END IF;
  RETURN d <= extract(day FROM (make_date(y, m, 1) + interval '1 month' - interval '1 day'))::int;
END $f$)sql",
    R"sql(-- A date text as the runtime reads one: y-m-d, m-d-y (d-m-y when m-d-y is no date), m-d of this
-- year, y-m or m-y of day 1, with "-", "/" or "." between, "yyyy年m月d日"; h:mm[:ss] with AM/PM
-- or 上午/下午. Null when the text is no date.
CREATE OR REPLACE FUNCTION jet_date_text(input text) RETURNS double precision LANGUAGE plpgsql STABLE STRICT AS $f$
DECLARE s text := regexp_replace(input, '^\s+|\s+$', '', 'g'); tm text[]; datepart text; h int; mi int; sec int;
  mk text; have_time boolean := false; secofday int := 0; dm text[]; y int; m int; d int; na int; nb int; nc int;
  day bigint := 0;
BEGIN
  IF length(s) >= 2 AND left(s, 1) = '#' AND right(s, 1) = '#' THEN
    s := regexp_replace(substr(s, 2, length(s) - 2), '^\s+|\s+$', '', 'g');
  END IF;
  IF s = '' THEN RETURN NULL; END IF;
  datepart := s;
  tm := regexp_match(s, '(?:^|\s)(上午|下午|AM|PM)\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$', 'i');
  IF tm IS NOT NULL THEN
    h := tm[2]::int; mi := tm[3]::int; sec := coalesce(tm[4], '0')::int; mk := upper(tm[1]);
    datepart := regexp_replace(s, '(?:^|\s)(上午|下午|AM|PM)\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$', '', 'i');
  ELSE
    tm := regexp_match(s, '(?:^|\s)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?\s*(AM|PM|A|P|上午|下午)?$', 'i');
    IF tm IS NOT NULL THEN
      h := tm[1]::int; mi := tm[2]::int; sec := coalesce(tm[3], '0')::int; mk := upper(coalesce(tm[4], ''));
      datepart := regexp_replace(s, '(?:^|\s)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?\s*(AM|PM|A|P|上午|下午)?$', '', 'i');
    END IF;
  END IF;
  IF tm IS NOT NULL THEN
    IF mk <> '' THEN
      IF h > 12 THEN RETURN NULL; END IF;
      IF h = 12 THEN h := 0; END IF;
      IF left(mk, 1) = 'P' OR mk = '下午' THEN h := h + 12; END IF;
    END IF;
    IF h > 23 OR mi > 59 OR sec > 59 THEN RETURN NULL; END IF;
    secofday := h * 3600 + mi * 60 + sec;
    have_time := true;
    datepart := regexp_replace(datepart, '^\s+|\s+$', '', 'g');
  END IF;
  IF datepart <> '' THEN
    dm := regexp_match(datepart, '^(\d{2,4})年(\d{1,2})月(\d{1,2})日$');
    IF dm IS NOT NULL THEN
      y := jet_two_digit_year(dm[1]::int, length(dm[1])); m := dm[2]::int; d := dm[3]::int;
    ELSE
      dm := regexp_match(datepart, '^(\d+)([-/.])(\d+)(?:([-/.])(\d+))?$');
      IF dm IS NULL OR length(dm[1]) > 9 OR length(dm[3]) > 9 OR length(coalesce(dm[5], '')) > 9 THEN RETURN NULL; END IF;
      IF dm[4] IS NOT NULL AND dm[4] <> dm[2] THEN RETURN NULL; END IF;
      na := dm[1]::int; nb := dm[3]::int;
      IF dm[5] IS NOT NULL THEN
        nc := dm[5]::int;
        IF length(dm[1]) >= 3 OR na > 31 THEN
          y := jet_two_digit_year(na, length(dm[1])); m := nb; d := nc;
        ELSE
          y := jet_two_digit_year(nc, length(dm[5])); m := na; d := nb;
          IF NOT jet_valid_ymd(y, m, d) THEN m := nb; d := na; END IF;
        END IF;
      ELSIF length(dm[1]) <= 2 AND length(dm[3]) <= 2 AND na <= 12 THEN
        y := extract(year FROM current_date)::int; m := na; d := nb;
      ELSIF na <= 12 AND (length(dm[3]) >= 3 OR nb > 31) THEN
        y := jet_two_digit_year(nb, length(dm[3])); m := na; d := 1;
      ELSIF (length(dm[1]) >= 3 OR na > 31) AND nb <= 12 THEN
        y := jet_two_digit_year(na, length(dm[1])); m := nb; d := 1;
      ELSE
        RETURN NULL;
      END IF;
    END IF;
    IF NOT jet_valid_ymd(y, m, d) THEN RETURN NULL; END IF;
    day := make_date(y, m, d) - DATE '1899-12-30';
  ELSIF NOT have_time THEN
    RETURN NULL;
  END IF;
  RETURN jet_seconds_to_serial(day * 86400.0 + secofday);
END $f$)sql",
    R"sql(-- CDate of a value as a serial: a number within the dates' range (6 beyond it), a date text or a
-- number in a text (13 otherwise); Null is 94.
CREATE OR REPLACE FUNCTION jet_toserial(v double precision) RETURNS double precision LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF v IS NULL THEN PERFORM jet_fail(94); END IF;
  IF NOT jet_serial_in_range(v) THEN PERFORM jet_fail(6); END IF;
  RETURN v;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_toserial(t text) RETURNS double precision LANGUAGE plpgsql STABLE AS $f$
DECLARE s double precision;
BEGIN
  IF t IS NULL THEN PERFORM jet_fail(94); END IF;
  s := jet_date_text(t);
  IF s IS NOT NULL THEN RETURN s; END IF;
  s := jet_number(t);
  IF s IS NULL THEN PERFORM jet_fail(13); END IF;
  RETURN jet_toserial(s);
END $f$)sql",
    R"sql(-- A date and time as the runtime writes it: "yyyy-m-d", "h:mm:ss" or both.
CREATE OR REPLACE FUNCTION jet_general_date(s double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE secs bigint := jet_seconds(s); day bigint := jet_day_of(secs); t int := jet_second_of_day(secs); d date; out text := '';
BEGIN
  IF day <> 0 THEN
    d := DATE '1899-12-30' + day::int;
    out := extract(year FROM d)::int || '-' || extract(month FROM d)::int || '-' || extract(day FROM d)::int;
    IF t = 0 THEN RETURN out; END IF;
    out := out || ' ';
  END IF;
  RETURN out || (t / 3600) || ':' || lpad((t / 60 % 60)::text, 2, '0') || ':' || lpad((t % 60)::text, 2, '0');
END $f$)sql",
    R"sql(-- ---------------------------------------------------------------- predicates and choice
CREATE OR REPLACE FUNCTION jet_isnull(v anycompatible) RETURNS integer LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN v IS NULL THEN -1 ELSE 0 END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_isnumeric(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN v IS NULL THEN 0 ELSE -1 END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_isnumeric(v bytea) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$ SELECT 0 $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_isnumeric(t text) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF t IS NULL THEN RETURN 0; END IF;
  RETURN CASE WHEN jet_number(t) IS NULL THEN 0 ELSE -1 END;
EXCEPTION WHEN raise_exception THEN
  RETURN -1;  -- a number too large for a Double is still a number
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_isdate(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$ SELECT 0 $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_isdate(v bytea) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$ SELECT 0 $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_isdate(t text) RETURNS integer LANGUAGE sql STABLE AS
$f$ SELECT CASE WHEN t IS NOT NULL AND jet_date_text(t) IS NOT NULL THEN -1 ELSE 0 END $f$)sql",
    R"sql(-- A condition as the runtime reads it: Null is false, a text "True"/"False" or a number.
CREATE OR REPLACE FUNCTION jet_cbool(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN jet_todouble(v) <> 0 THEN -1 ELSE 0 END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cbool(t text) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE s text := lower(regexp_replace(t, '^\s+|\s+$', '', 'g'));
BEGIN
  IF s = 'true' THEN RETURN -1; END IF;
  IF s = 'false' THEN RETURN 0; END IF;
  RETURN CASE WHEN jet_todouble(t) <> 0 THEN -1 ELSE 0 END;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_iif(c double precision, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN c IS NOT NULL AND c <> 0 THEN a ELSE b END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_iif(c text, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN c IS NOT NULL AND jet_cbool(c) <> 0 THEN a ELSE b END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_iif(c boolean, a anycompatible, b anycompatible) RETURNS anycompatible
LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN c THEN a ELSE b END $f$)sql",
    R"sql(-- Nz of one argument gives a Null text as "", a Null number as 0.
CREATE OR REPLACE FUNCTION jet_nz(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT coalesce(t, '') $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_nz(t bpchar) RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT concat(t) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_nz(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$f$ SELECT coalesce(v, 0) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_nz(v anycompatible, d anycompatible) RETURNS anycompatible LANGUAGE sql IMMUTABLE AS
$f$ SELECT coalesce(v, d) $f$)sql",
    R"sql(-- ---------------------------------------------------------------- conversions
CREATE OR REPLACE FUNCTION jet_cstr(v double precision) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$ SELECT jet_general(jet_todouble(v), 15, true) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cstr(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF t IS NULL THEN PERFORM jet_fail(94); END IF;
  RETURN t;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cstr(t bpchar) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$ SELECT jet_cstr(CASE WHEN t IS NOT NULL THEN concat(t) END) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cstr(b bytea) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$ SELECT jet_cstr(convert_from(b, 'UTF8')) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_str(v double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT CASE WHEN left(g, 1) = '-' THEN g ELSE ' ' || g END FROM (SELECT jet_general(v, 15, false) AS g) q $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_str(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT jet_str(jet_todouble(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_val(t text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE s text := translate(t, E' \t\n', ''); m text[]; x text;
BEGIN
  IF left(s, 1) = '&' THEN RETURN coalesce(jet_radix(substr(s, 2), false), 0); END IF;
  m := regexp_match(s, '^([+-]?)([0-9]*)(?:\.([0-9]*))?(?:[eEdD]([+-]?[0-9]+))?');
  IF m[2] = '' AND coalesce(m[3], '') = '' THEN RETURN 0; END IF;
  x := CASE WHEN m[1] = '-' THEN '-' ELSE '' END || CASE WHEN m[2] = '' THEN '0' ELSE m[2] END || '.' ||
       coalesce(m[3], '') || 'e' || coalesce(m[4], '0');
  BEGIN
    RETURN x::double precision + 0;
  EXCEPTION WHEN numeric_value_out_of_range THEN
    IF abs(x::numeric) >= 1 THEN PERFORM jet_fail(6); END IF;
    RETURN 0;
  END;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_val(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT jet_val(jet_general(v, 15, true)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cdbl(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$f$ SELECT jet_todouble(v) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cdbl(t text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$f$ SELECT jet_todouble(t) $f$)sql",
    R"sql(-- Whole numbers round halves to even; beyond the type's range is 6.
CREATE OR REPLACE FUNCTION jet_cint(v double precision) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE d double precision := round(jet_todouble(v));
BEGIN
  IF NOT (d >= -32768 AND d <= 32767) THEN PERFORM jet_fail(6); END IF;
  RETURN d::integer;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cint(t text) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$ SELECT jet_cint(jet_todouble(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_clng(v double precision) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE d double precision := round(jet_todouble(v));
BEGIN
  IF NOT (d >= -2147483648 AND d <= 2147483647) THEN PERFORM jet_fail(6); END IF;
  RETURN d::integer;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_clng(t text) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$ SELECT jet_clng(jet_todouble(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_csng(v double precision) RETURNS real LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE d double precision := jet_todouble(v);
BEGIN
  IF abs(d) > 3.4028234663852886e38 THEN PERFORM jet_fail(6); END IF;
  RETURN d::real;
EXCEPTION WHEN numeric_value_out_of_range THEN
  RETURN 0;  -- too small for a Single
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_csng(t text) RETURNS real LANGUAGE sql IMMUTABLE AS $f$ SELECT jet_csng(jet_todouble(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_ccur(v double precision) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE s double precision := round(jet_todouble(v) * 10000);
BEGIN
  IF NOT (abs(s) < 9.2e18) THEN PERFORM jet_fail(6); END IF;
  RETURN (s::numeric / 10000)::numeric(19, 4);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_ccur(t text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $f$ SELECT jet_ccur(jet_todouble(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cdate(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$f$ SELECT jet_toserial(v) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cdate(t text) RETURNS double precision LANGUAGE sql STABLE AS $f$ SELECT jet_toserial(t) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cvdate(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT jet_toserial(v) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cvdate(t text) RETURNS double precision LANGUAGE sql STABLE STRICT AS $f$ SELECT jet_toserial(t) $f$)sql",
    R"sql(-- ---------------------------------------------------------------- arithmetic
CREATE OR REPLACE FUNCTION jet_int(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT floor(v) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_int(t text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT floor(jet_todouble(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_fix(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT trunc(v) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_fix(t text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT trunc(jet_todouble(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_abs(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT abs(v) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_abs(t text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT abs(jet_todouble(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_sgn(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT sign(v)::integer $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_sgn(t text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT sign(jet_todouble(t))::integer $f$)sql",
    R"sql(-- Round: halves to even, at `decimals` places (5 when fewer than none).
CREATE OR REPLACE FUNCTION jet_round(v double precision, decimals double precision) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE n integer; scaled double precision; scale double precision;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  n := jet_cint(decimals);
  IF n < 0 THEN PERFORM jet_fail(5); END IF;
  IF n = 0 THEN RETURN round(v); END IF;
  scale := power(10::double precision, n);
  scaled := v * scale;
  IF scaled = 'Infinity'::float8 OR scaled = '-Infinity'::float8 OR abs(scaled) > 9e15 THEN RETURN v; END IF;
  RETURN round(scaled) / scale;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_round(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$f$ SELECT jet_round(v, 0) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_round(t text, decimals double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN t IS NOT NULL THEN jet_round(jet_todouble(t), decimals) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_round(t text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $f$ SELECT jet_round(t, 0) $f$)sql",
    R"sql(-- A negative number has no square root: Null, as the file's engine keeps a result that is no number.
CREATE OR REPLACE FUNCTION jet_sqr(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT CASE WHEN v >= 0 THEN sqrt(v) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_sqr(t text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT jet_sqr(jet_todouble(t)) $f$)sql",
    R"sql(-- ---------------------------------------------------------------- texts
CREATE OR REPLACE FUNCTION jet_len(t text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT length(t) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_len(t bpchar) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT length(concat(t)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_len(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT length(jet_cstr(v)) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_left(t text, n double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE k integer;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  k := jet_cint(n);
  IF k < 0 THEN PERFORM jet_fail(5); END IF;
  RETURN left(t, k);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_right(t text, n double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE k integer;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  k := jet_cint(n);
  IF k < 0 THEN PERFORM jet_fail(5); END IF;
  RETURN right(t, k);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_mid(t text, start double precision, n double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE s integer; k integer;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  s := jet_cint(start);
  k := jet_cint(n);
  IF s < 1 OR k < 0 THEN PERFORM jet_fail(5); END IF;
  IF s > length(t) THEN RETURN ''; END IF;
  RETURN substr(t, s, k);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_mid(t text, start double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE s integer;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  s := jet_cint(start);
  IF s < 1 THEN PERFORM jet_fail(5); END IF;
  RETURN substr(t, s);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_trim(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT btrim(t, ' ') $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_ltrim(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT ltrim(t, ' ') $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_rtrim(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT rtrim(t, ' ') $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_ucase(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT upper(t COLLATE "und-x-icu") $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_lcase(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT lower(t COLLATE "und-x-icu") $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_space(n double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE k integer := jet_cint(n);
BEGIN
  IF k < 0 THEN PERFORM jet_fail(5); END IF;
  RETURN repeat(' ', k);
END $f$)sql",
    R"sql(-- InStr compares without regard to case, as the dialect's texts compare.
CREATE OR REPLACE FUNCTION jet_instr(start double precision, t text, f text) RETURNS integer LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE s integer := jet_cint(start); p integer;
BEGIN
  IF s < 1 THEN PERFORM jet_fail(5); END IF;
  IF t = '' OR s > length(t) THEN RETURN 0; END IF;
  IF f = '' THEN RETURN s; END IF;
  p := strpos(lower(substr(t, s) COLLATE "und-x-icu"), lower(f COLLATE "und-x-icu"));
  RETURN CASE WHEN p = 0 THEN 0 ELSE p + s - 1 END;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_instr(t text, f text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT jet_instr(1, t, f) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_replace(t text, f text, r text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF f IS NULL OR r IS NULL THEN PERFORM jet_fail(94); END IF;
  RETURN replace(t COLLATE "C", f COLLATE "C", r);
END $f$)sql",
    R"sql(-- Character codes of the Chinese code page (GBK): a double-byte character has a negative code.
CREATE OR REPLACE FUNCTION jet_chr(n double precision) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE c integer := jet_cint(n); u integer;
BEGIN
  IF c < -32768 OR c > 65535 THEN PERFORM jet_fail(5); END IF;
  u := CASE WHEN c < 0 THEN c + 65536 ELSE c END;
  IF u < 128 THEN RETURN chr(u); END IF;
  BEGIN
    IF u <= 255 THEN RETURN convert_from(set_byte('\x00'::bytea, 0, u), 'GBK'); END IF;
    RETURN convert_from(set_byte(set_byte('\x0000'::bytea, 0, u >> 8), 1, u & 255), 'GBK');
  EXCEPTION WHEN character_not_in_repertoire OR untranslatable_character THEN
    RETURN chr(65533);
  END;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_asc(t text) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE c text; b bytea;
BEGIN
  t := jet_cstr(t);
  IF t = '' THEN PERFORM jet_fail(5); END IF;
  c := left(t, 1);
  IF ascii(c) < 128 THEN RETURN ascii(c); END IF;
  BEGIN
    b := convert_to(c, 'GBK');
  EXCEPTION WHEN character_not_in_repertoire OR untranslatable_character THEN
    RETURN 63;  -- "?", as the code page writes a character it lacks
  END;
  IF length(b) = 1 THEN RETURN get_byte(b, 0); END IF;
  RETURN ((get_byte(b, 0) << 8 | get_byte(b, 1)) # 32768) - 32768;
END $f$)sql",
    R"sql(-- A text of a jet_text column keeps its trailing blanks, which a cast to text would drop.
CREATE OR REPLACE FUNCTION jet_keep(t bpchar) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN t IS NOT NULL THEN concat(t) END $f$)sql",
    R"sql(-- The text functions take a jet_text column with its blanks, and a number as CStr writes it.
DO $d$
DECLARE f text[];
BEGIN
  FOREACH f SLICE 1 IN ARRAY ARRAY[
    ['jet_len', '', '', 'integer'], ['jet_left', ', n double precision', ', n', 'text'],
    ['jet_right', ', n double precision', ', n', 'text'], ['jet_mid', ', s double precision', ', s', 'text'],
    ['jet_mid', ', s double precision, n double precision', ', s, n', 'text'], ['jet_trim', '', '', 'text'],
    ['jet_ltrim', '', '', 'text'], ['jet_rtrim', '', '', 'text'], ['jet_ucase', '', '', 'text'],
    ['jet_lcase', '', '', 'text'], ['jet_instr', ', f text', ', f', 'integer'],
    ['jet_replace', ', f text, r text', ', f, r', 'text'], ['jet_asc', '', '', 'integer']]
  LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION %1$s(t bpchar%2$s) RETURNS %4$s LANGUAGE sql IMMUTABLE AS '
                   '$x$ SELECT %1$s(jet_keep(t)%3$s) $x$', f[1], f[2], f[3], f[4]);
    IF f[1] <> 'jet_len' THEN
      EXECUTE format('CREATE OR REPLACE FUNCTION %1$s(t double precision%2$s) RETURNS %4$s LANGUAGE sql IMMUTABLE AS '
                     '$x$ SELECT %1$s(jet_general(t, 15, true)%3$s) $x$', f[1], f[2], f[3], f[4]);
    END IF;
  END LOOP;
END $d$)sql",
    R"sql(-- ---------------------------------------------------------------- dates
DO $d$
DECLARE f text[];
BEGIN
  FOREACH f SLICE 1 IN ARRAY ARRAY[
    ['jet_year', 'extract(year FROM jet_date_of(s))::integer'], ['jet_month', 'extract(month FROM jet_date_of(s))::integer'],
    ['jet_day', 'extract(day FROM jet_date_of(s))::integer'], ['jet_hour', 'jet_time_of(s) / 3600'],
    ['jet_minute', 'jet_time_of(s) / 60 % 60'], ['jet_second', 'jet_time_of(s) % 60'],
    ['jet_weekday', 'extract(dow FROM jet_date_of(s))::integer + 1']]
  LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION %s(v double precision) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS '
                   '$x$ SELECT %s FROM (SELECT jet_toserial(v) AS s) q $x$', f[1], f[2]);
    EXECUTE format('CREATE OR REPLACE FUNCTION %s(v text) RETURNS integer LANGUAGE sql STABLE STRICT AS '
                   '$x$ SELECT %s FROM (SELECT jet_toserial(v) AS s) q $x$', f[1], f[2]);
  END LOOP;
END $d$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_first_day(f double precision) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE n integer := jet_cint(f);
BEGIN
  IF n = 0 THEN RETURN 1; END IF;
  IF n < 1 OR n > 7 THEN PERFORM jet_fail(5); END IF;
  RETURN n;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_weekday_of(d date, first integer) RETURNS integer LANGUAGE sql IMMUTABLE AS
$f$ SELECT (extract(dow FROM d)::integer + 1 - first + 7) % 7 + 1 $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_weekday(v double precision, f double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN v IS NOT NULL THEN jet_weekday_of(jet_date_of(jet_toserial(v)), jet_first_day(f)) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_weekday(v text, f double precision) RETURNS integer LANGUAGE sql STABLE AS
$f$ SELECT CASE WHEN v IS NOT NULL THEN jet_weekday_of(jet_date_of(jet_toserial(v)), jet_first_day(f)) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_dateserial(y double precision, m double precision, d double precision) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE yy bigint := jet_cint(y); m0 bigint := jet_cint(m) - 1; dd bigint := jet_cint(d); yr bigint; mo bigint; s double precision;
BEGIN
  IF yy >= 0 AND yy < 100 THEN yy := jet_two_digit_year(yy::integer, 2); END IF;
  yr := yy + CASE WHEN m0 >= 0 THEN m0 / 12 ELSE -((11 - m0) / 12) END;
  mo := ((m0 % 12) + 12) % 12 + 1;
  IF yr < 100 OR yr > 9999 THEN PERFORM jet_fail(5); END IF;
  s := (make_date(yr::integer, mo::integer, 1) - DATE '1899-12-30') + dd - 1;
  IF NOT jet_serial_in_range(s) THEN PERFORM jet_fail(5); END IF;
  RETURN s;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_timeserial(h double precision, m double precision, s double precision) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE r double precision := jet_seconds_to_serial(jet_cint(h) * 3600.0 + jet_cint(m) * 60.0 + jet_cint(s));
BEGIN
  IF NOT jet_serial_in_range(r) THEN PERFORM jet_fail(5); END IF;
  RETURN r;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_datevalue(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT jet_day_of(jet_seconds(jet_toserial(v)))::double precision $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_datevalue(v text) RETURNS double precision LANGUAGE sql STABLE STRICT AS
$f$ SELECT jet_day_of(jet_seconds(jet_toserial(v)))::double precision $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_timevalue(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT jet_second_of_day(jet_seconds(jet_toserial(v))) / 86400.0::double precision $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_timevalue(v text) RETURNS double precision LANGUAGE sql STABLE STRICT AS
$f$ SELECT jet_second_of_day(jet_seconds(jet_toserial(v))) / 86400.0::double precision $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_add_months(d date, months bigint) RETURNS date LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE total bigint := extract(year FROM d)::bigint * 12 + extract(month FROM d)::bigint - 1 + months; y bigint; m integer; first date;
BEGIN
  y := CASE WHEN total >= 0 THEN total / 12 ELSE -((11 - total) / 12) END;
  m := (total - y * 12)::integer + 1;
  IF y < 100 OR y > 9999 THEN PERFORM jet_fail(5); END IF;
  first := make_date(y::integer, m, 1);
  RETURN first + least(extract(day FROM d)::integer, extract(day FROM first + interval '1 month' - interval '1 day')::integer) - 1;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_dateadd_serial(iv text, number double precision, serial double precision) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE i text := lower(btrim(jet_cstr(iv))); n bigint := trunc(jet_todouble(number)); secs bigint := jet_seconds(serial);
  day bigint := jet_day_of(secs); sec bigint := jet_second_of_day(secs); r double precision;
BEGIN
  IF i IN ('yyyy', 'q', 'm') THEN
    r := jet_seconds_to_serial((jet_add_months(DATE '1899-12-30' + day::integer,
           CASE i WHEN 'yyyy' THEN n * 12 WHEN 'q' THEN n * 3 ELSE n END) - DATE '1899-12-30') * 86400.0 + sec);
  ELSIF i IN ('y', 'd', 'w') THEN r := jet_seconds_to_serial((day + n) * 86400.0 + sec);
  ELSIF i = 'ww' THEN r := jet_seconds_to_serial((day + 7 * n) * 86400.0 + sec);
  ELSIF i IN ('h', 'n', 's') THEN
    r := jet_seconds_to_serial(day * 86400.0 + sec + n::double precision * CASE i WHEN 'h' THEN 3600 WHEN 'n' THEN 60 ELSE 1 END);
  ELSE PERFORM jet_fail(5);
  END IF;
  IF NOT jet_serial_in_range(r) THEN PERFORM jet_fail(5); END IF;
  RETURN r;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_dateadd(iv text, number double precision, d double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN d IS NOT NULL THEN jet_dateadd_serial(iv, number, jet_toserial(d)) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_dateadd(iv text, number double precision, d text) RETURNS double precision
LANGUAGE sql STABLE AS $f$ SELECT CASE WHEN d IS NOT NULL THEN jet_dateadd_serial(iv, number, jet_toserial(d)) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_datediff_serial(iv text, s1 double precision, s2 double precision) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE i text := lower(btrim(jet_cstr(iv))); a bigint := jet_seconds(s1); b bigint := jet_seconds(s2);
  day1 bigint := jet_day_of(a); day2 bigint := jet_day_of(b); d1 date := DATE '1899-12-30' + day1::integer;
  d2 date := DATE '1899-12-30' + day2::integer; y1 bigint := extract(year FROM d1); y2 bigint := extract(year FROM d2);
  m1 bigint := extract(month FROM d1); m2 bigint := extract(month FROM d2);
BEGIN
  IF i = 'yyyy' THEN RETURN y2 - y1; END IF;
  IF i = 'q' THEN RETURN (y2 * 4 + (m2 - 1) / 3) - (y1 * 4 + (m1 - 1) / 3); END IF;
  IF i = 'm' THEN RETURN (y2 * 12 + m2) - (y1 * 12 + m1); END IF;
  IF i IN ('y', 'd') THEN RETURN day2 - day1; END IF;
  IF i = 'w' THEN RETURN (day2 - day1) / 7; END IF;
  IF i = 'ww' THEN RETURN ((day2 - (jet_weekday_of(d2, 1) - 1)) - (day1 - (jet_weekday_of(d1, 1) - 1))) / 7; END IF;
  IF i = 'h' THEN RETURN floor(b / 3600.0) - floor(a / 3600.0); END IF;
  IF i = 'n' THEN RETURN floor(b / 60.0) - floor(a / 60.0); END IF;
  IF i = 's' THEN RETURN b - a; END IF;
  PERFORM jet_fail(5);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_datediff(iv text, d1 double precision, d2 double precision) RETURNS bigint LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN d1 IS NOT NULL AND d2 IS NOT NULL THEN jet_datediff_serial(iv, jet_toserial(d1), jet_toserial(d2)) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_datediff(iv text, d1 text, d2 text) RETURNS bigint LANGUAGE sql STABLE AS
$f$ SELECT CASE WHEN d1 IS NOT NULL AND d2 IS NOT NULL THEN jet_datediff_serial(iv, jet_toserial(d1), jet_toserial(d2)) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_datepart_serial(iv text, s double precision) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE i text := lower(btrim(jet_cstr(iv))); d date := jet_date_of(s); t integer := jet_time_of(s); jan1 date;
BEGIN
  IF i = 'yyyy' THEN RETURN extract(year FROM d); END IF;
  IF i = 'q' THEN RETURN (extract(month FROM d)::integer - 1) / 3 + 1; END IF;
  IF i = 'm' THEN RETURN extract(month FROM d); END IF;
  IF i = 'y' THEN RETURN extract(doy FROM d); END IF;
  IF i = 'd' THEN RETURN extract(day FROM d); END IF;
  IF i = 'w' THEN RETURN jet_weekday_of(d, 1); END IF;
  IF i = 'ww' THEN
    jan1 := make_date(extract(year FROM d)::integer, 1, 1);
    RETURN (d - (jan1 - (jet_weekday_of(jan1, 1) - 1))) / 7 + 1;
  END IF;
  IF i = 'h' THEN RETURN t / 3600; END IF;
  IF i = 'n' THEN RETURN t / 60 % 60; END IF;
  IF i = 's' THEN RETURN t % 60; END IF;
  PERFORM jet_fail(5);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_datepart(iv text, d double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN d IS NOT NULL THEN jet_datepart_serial(iv, jet_toserial(d)) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_datepart(iv text, d text) RETURNS integer LANGUAGE sql STABLE AS
$f$ SELECT CASE WHEN d IS NOT NULL THEN jet_datepart_serial(iv, jet_toserial(d)) END $f$)sql",
    R"sql(-- The clock: the server's local time, to the second.
CREATE OR REPLACE FUNCTION jet_now() RETURNS double precision LANGUAGE sql STABLE AS
$f$ SELECT (localtimestamp(0)::date - DATE '1899-12-30') + extract(epoch FROM localtimestamp(0)::time)::double precision / 86400 $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_date() RETURNS double precision LANGUAGE sql STABLE AS
$f$ SELECT (current_date - DATE '1899-12-30')::double precision $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_time() RETURNS double precision LANGUAGE sql STABLE AS
$f$ SELECT extract(epoch FROM localtimestamp(0)::time)::double precision / 86400 $f$)sql",
    R"sql(-- ---------------------------------------------------------------- Like with the dialect's patterns
CREATE OR REPLACE FUNCTION jet_re_char(c text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT CASE WHEN c ~ '^[A-Za-z0-9]$' OR ascii(c) > 127 THEN c ELSE '\' || c END $f$)sql",
    R"sql(-- * any run, ? one character, # one digit, [abc] [a-z] [!...] one of (none of) a list; without
-- regard to case. A list left open is 3075.
CREATE OR REPLACE FUNCTION jet_like_pattern(p text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE r text := '^'; i integer := 1; n integer := length(p); c text; close integer; neg boolean; item text; lo text; hi text;
BEGIN
  FOR k IN 1 .. n LOOP
    IF substr(p, k, 1) = '[' THEN
      IF strpos(substr(p, k + 2), ']') = 0 AND substr(p, k + 1, 1) <> ']' THEN PERFORM jet_fail(3075); END IF;
    END IF;
  END LOOP;
  WHILE i <= n LOOP
    c := substr(p, i, 1);
    IF c = '*' THEN r := r || '.*';
    ELSIF c = '?' THEN r := r || '.';
    ELSIF c = '#' THEN r := r || '[0-9]';
    ELSIF c = '[' THEN
      i := i + 1;
      neg := substr(p, i, 1) = '!';
      IF neg THEN i := i + 1; END IF;
      IF substr(p, i, 1) = ']' THEN
        r := r || CASE WHEN neg THEN '.' ELSE '(?!.).' END;
      ELSE
        item := '';
        WHILE i <= n AND substr(p, i, 1) <> ']' LOOP
          lo := substr(p, i, 1);
          IF i + 2 <= n AND substr(p, i + 1, 1) = '-' AND substr(p, i + 2, 1) <> ']' THEN
            hi := substr(p, i + 2, 1);
            item := item || jet_re_char(lo) || '-' || jet_re_char(hi);
            i := i + 3;
          ELSE
            item := item || jet_re_char(lo);
            i := i + 1;
          END IF;
        END LOOP;
        IF i > n THEN PERFORM jet_fail(3075); END IF;
        r := r || '[' || CASE WHEN neg THEN '^' ELSE '' END || item || ']';
      END IF;
    ELSE r := r || jet_re_char(c);
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || '$';
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_like(t text, p text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT (t COLLATE "und-x-icu") ~* jet_like_pattern(p COLLATE "und-x-icu") $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_like(t bpchar, p text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT jet_like(concat(t), p) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_not_like(t text, p text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT NOT jet_like(t, p) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_not_like(t bpchar, p text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS
$f$ SELECT NOT jet_like(t, p) $f$)sql",
    R"sql(-- Like and Not Like on texts mean the dialect's patterns for a connection that searches this
-- schema before the server's own.
DO $d$
DECLARE o text[];
BEGIN
  FOREACH o SLICE 1 IN ARRAY ARRAY[['~~', 'text', 'jet_like'], ['~~', 'bpchar', 'jet_like'],
                                   ['!~~', 'text', 'jet_not_like'], ['!~~', 'bpchar', 'jet_not_like']]
  LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_operator WHERE oprname = o[1] AND oprleft = o[2]::regtype AND oprright = 'text'::regtype
                   AND oprnamespace = current_schema()::regnamespace) THEN
      EXECUTE format('CREATE OPERATOR %s (LEFTARG = %s, RIGHTARG = text, FUNCTION = %s)', o[1], o[2], o[3]);
    END IF;
  END LOOP;
END $d$)sql",
    R"sql(-- ---------------------------------------------------------------- aggregates
-- First and Last keep the row's value even when it is Null: the state is an array of one.
CREATE OR REPLACE FUNCTION jet_first_step(s anyarray, v anyelement) RETURNS anyarray LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN s IS NULL THEN ARRAY[v] ELSE s END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_last_step(s anyarray, v anyelement) RETURNS anyarray LANGUAGE sql IMMUTABLE AS
$f$ SELECT ARRAY[v] $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_one_final(s anyarray, v anyelement) RETURNS anyelement LANGUAGE sql IMMUTABLE AS
$f$ SELECT s[1] $f$)sql",
    R"sql(CREATE OR REPLACE AGGREGATE jet_first(anyelement) (SFUNC = jet_first_step, STYPE = anyarray,
  FINALFUNC = jet_one_final, FINALFUNC_EXTRA))sql",
    R"sql(CREATE OR REPLACE AGGREGATE jet_last(anyelement) (SFUNC = jet_last_step, STYPE = anyarray,
  FINALFUNC = jet_one_final, FINALFUNC_EXTRA))sql",
    R"sql(-- A Sum of Currency values adds each as the Currency it is (four places, halves to even), exactly;
-- Null without values, 6 beyond the Currency range.
CREATE OR REPLACE FUNCTION jet_currency(v double precision) RETURNS numeric LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE s double precision := round(v * 10000);
BEGIN
  IF NOT (abs(s) < 9.2e18) THEN PERFORM jet_fail(6); END IF;
  RETURN s::numeric / 10000;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_currency(v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT AS $f$
SELECT CASE WHEN abs(r - v) * 20000 = 1 AND (r * 10000) % 2 <> 0 THEN r - sign(r - v) / 10000 ELSE r END
FROM (SELECT round(v, 4) AS r) q $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cursum_step(s numeric, v numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN v IS NULL THEN s ELSE coalesce(s, 0) + jet_currency(v) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cursum_step(s numeric, v double precision) RETURNS numeric LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN v IS NULL THEN s ELSE coalesce(s, 0) + jet_currency(v) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_cursum_final(s numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE AS $f$
BEGIN
  IF abs(s) * 10000 > 9223372036854775807 THEN PERFORM jet_fail(6); END IF;
  RETURN s::numeric(19, 4);
END $f$)sql",
    R"sql(CREATE OR REPLACE AGGREGATE jet_cursum(numeric) (SFUNC = jet_cursum_step, STYPE = numeric, FINALFUNC = jet_cursum_final))sql",
    R"sql(CREATE OR REPLACE AGGREGATE jet_cursum(double precision) (SFUNC = jet_cursum_step, STYPE = numeric, FINALFUNC = jet_cursum_final))sql",
    R"sql(-- A value of any type as a crosstab's heading of text meets it: a number as CStr writes it.
DO $d$
DECLARE t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['smallint', 'integer', 'bigint', 'numeric', 'real', 'double precision'] LOOP
    EXECUTE format('CREATE OR REPLACE FUNCTION jet_text(v %s) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS '
                   '$x$ SELECT jet_general(v::double precision, 15, true) $x$', t);
  END LOOP;
END $d$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_text(v text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT v $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_text(v bpchar) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT concat(v) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_text(v bytea) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT convert_from(v, 'UTF8') $f$)sql",
    R"sql(-- ---------------------------------------------------------------- Format
-- The sections of a pattern, split at ";" outside quotes and escapes.
CREATE OR REPLACE FUNCTION jet_format_sections(p text) RETURNS text[] LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE out text[] := '{}'; cur text := ''; quoted boolean := false; i integer := 1; c text;
BEGIN
  WHILE i <= length(p) LOOP
    c := substr(p, i, 1);
    IF c = '"' THEN quoted := NOT quoted; END IF;
    IF NOT quoted AND c = '\' AND i < length(p) THEN
      cur := cur || c || substr(p, i + 1, 1);
      i := i + 2;
      CONTINUE;
    END IF;
    IF NOT quoted AND c = ';' THEN
      out := out || cur;
      cur := '';
    ELSE
      cur := cur || c;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out || cur;
END $f$)sql",
    R"sql(-- What a pattern formats: 'n' numbers, 'd' dates, 't' texts.
CREATE OR REPLACE FUNCTION jet_format_kind(p text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE i integer := 1; c text; close integer; is_date boolean := false;
BEGIN
  WHILE i <= length(p) LOOP
    c := substr(p, i, 1);
    IF c = '"' THEN
      close := strpos(substr(p, i + 1), '"');
      EXIT WHEN close = 0;
      i := i + close + 1;
      CONTINUE;
    END IF;
    IF c = '\' THEN i := i + 2; CONTINUE; END IF;
    IF c IN ('0', '#') THEN RETURN 'n'; END IF;
    IF c IN ('@', '&') THEN RETURN 't'; END IF;
    IF strpos('dmyhnswqctDMYHNSWQCT', c) > 0 OR upper(substr(p, i, 5)) = 'AM/PM' OR upper(substr(p, i, 3)) = 'A/P' THEN
      is_date := true;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN CASE WHEN is_date THEN 'd' ELSE 't' END;
END $f$)sql",
    R"sql(-- The magnitude of a number as its significant digits (15, trailing zeros dropped) and the
-- count of digits before the point.
CREATE OR REPLACE FUNCTION jet_decimal(v double precision, OUT digits text, OUT point integer) LANGUAGE plpgsql IMMUTABLE STRICT AS $f$
DECLARE e text;
BEGIN
  digits := ''; point := 0;
  IF v = 0 THEN RETURN; END IF;
  e := btrim(to_char(abs(v), '9.99999999999999EEEE'));
  digits := rtrim(replace(split_part(e, 'e', 1), '.', ''), '0');
  point := split_part(e, 'e', 2)::integer + 1;
END $f$)sql",
    R"sql(-- The digits rounded half away from zero at `decimals` places after the point.
CREATE OR REPLACE FUNCTION jet_decimal_round(INOUT digits text, INOUT point integer, decimals integer) LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE keep integer := point + decimals; up boolean; n text;
BEGIN
  IF keep >= length(digits) THEN RETURN; END IF;
  IF keep < 0 THEN digits := ''; RETURN; END IF;
  up := substr(digits, keep + 1, 1) >= '5';
  digits := left(digits, keep);
  IF up THEN
    n := (CASE WHEN digits = '' THEN 0 ELSE digits::numeric END + 1)::text;
    IF length(n) > keep THEN point := point + 1; END IF;
    digits := n;
  END IF;
  digits := rtrim(digits, '0');
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format_number_section(digits text, point integer, section text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE tt text[] := '{}'; tx text[] := '{}'; i integer := 1; c text; close integer; n integer;
  point_at integer := 0; exp_at integer := 0; mant_end integer; int_end integer; int_places integer := 0;
  frac_places integer := 0; first_zero integer := 0; grouping boolean := false; percent boolean := false;
  scaling integer := 0; first_int integer := 0; last_int integer := 0; exponent integer := 0; lead integer;
  whole text; frac text := ''; frac_shown integer; place integer; slots text[]; nxt integer; out text := '';
  frac_index integer := 0; places integer; j integer; pos integer; r record;
BEGIN
  WHILE i <= length(section) LOOP
    c := substr(section, i, 1);
    IF c IN ('0', '#', '.', ',', '%') THEN tt := tt || c; tx := tx || c;
    ELSIF c = '"' THEN
      close := strpos(substr(section, i + 1), '"');
      IF close = 0 THEN close := length(section) - i + 1; END IF;
      tt := tt || 'L'::text; tx := tx || substr(section, i + 1, close - 1);
      i := i + close;
    ELSIF c = '\' THEN
      IF i < length(section) THEN tt := tt || 'L'::text; tx := tx || substr(section, i + 1, 1); END IF;
      i := i + 1;
    ELSIF c IN ('E', 'e') AND substr(section, i + 1, 1) IN ('+', '-') THEN
      tt := tt || 'E'::text; tx := tx || substr(section, i, 2);
      i := i + 1;
    ELSE tt := tt || 'L'::text; tx := tx || c;
    END IF;
    i := i + 1;
  END LOOP;
  n := coalesce(array_length(tt, 1), 0);
  FOR k IN 1 .. n LOOP
    IF tt[k] = '.' AND point_at = 0 AND exp_at = 0 THEN point_at := k; END IF;
    IF tt[k] = 'E' AND exp_at = 0 THEN exp_at := k; END IF;
  END LOOP;
  mant_end := CASE WHEN exp_at > 0 THEN exp_at ELSE n + 1 END;
  int_end := CASE WHEN point_at > 0 THEN point_at ELSE mant_end END;
  FOR k IN 1 .. int_end - 1 LOOP
    IF tt[k] IN ('0', '#') THEN
      IF first_int = 0 THEN first_int := k; END IF;
      last_int := k;
    END IF;
  END LOOP;
  FOR k IN 1 .. n LOOP
    IF tt[k] = '%' THEN percent := true; END IF;
    IF k < int_end AND tt[k] IN ('0', '#') THEN int_places := int_places + 1; END IF;
    IF point_at > 0 AND k > point_at AND k < mant_end AND tt[k] IN ('0', '#') THEN frac_places := frac_places + 1; END IF;
    IF k < int_end AND tt[k] = ',' THEN
      IF first_int > 0 AND k > first_int AND k < last_int THEN grouping := true;
      ELSIF last_int > 0 AND k > last_int THEN scaling := scaling + 1;
      END IF;
    END IF;
  END LOOP;
  pos := 0;
  FOR k IN REVERSE int_end - 1 .. 1 LOOP
    IF tt[k] IN ('0', '#') THEN
      pos := pos + 1;
      IF tt[k] = '0' THEN first_zero := pos; END IF;
    END IF;
  END LOOP;
  IF percent THEN point := point + 2; END IF;
  point := point - 3 * scaling;
  IF exp_at > 0 AND digits <> '' THEN
    lead := greatest(int_places, 1);
    exponent := point - lead;
    point := lead;
    r := jet_decimal_round(digits, point, frac_places);
    digits := r.digits; point := r.point;
    IF point > lead THEN exponent := exponent + 1; point := lead; END IF;
    IF int_places = 0 THEN exponent := exponent + 1; point := 0; END IF;
  ELSE
    r := jet_decimal_round(digits, point, frac_places);
    digits := r.digits; point := r.point;
  END IF;
  whole := CASE WHEN digits = '' OR point <= 0 THEN '' ELSE rpad(left(digits, point), point, '0') END;
  IF length(whole) < first_zero THEN whole := repeat('0', first_zero - length(whole)) || whole; END IF;
  FOR k IN 0 .. frac_places - 1 LOOP
    frac := frac || CASE WHEN point + k >= 0 AND point + k < length(digits) THEN substr(digits, point + k + 1, 1) ELSE '0' END;
  END LOOP;
  frac_shown := frac_places;
  place := frac_places;
  IF point_at > 0 THEN
    FOR k IN REVERSE mant_end - 1 .. point_at + 1 LOOP
      CONTINUE WHEN tt[k] NOT IN ('0', '#');
      EXIT WHEN tt[k] = '0' OR substr(frac, place, 1) <> '0';
      place := place - 1;
      frac_shown := place;
    END LOOP;
  END IF;
  slots := array_fill(''::text, ARRAY[greatest(n, 1)]);
  IF grouping THEN
    IF first_int > 0 THEN
      slots[first_int] := regexp_replace(reverse(regexp_replace(reverse(whole), '(\d{3})(?=\d)', '\1,', 'g')), '^,', '');
    END IF;
  ELSE
    nxt := length(whole);
    FOR k IN REVERSE int_end - 1 .. 1 LOOP
      CONTINUE WHEN tt[k] NOT IN ('0', '#');
      IF k = first_int THEN slots[k] := left(whole, nxt); nxt := 0;
      ELSIF nxt > 0 THEN slots[k] := substr(whole, nxt, 1); nxt := nxt - 1;
      END IF;
    END LOOP;
  END IF;
  i := 1;
  WHILE i <= n LOOP
    IF i < int_end THEN
      IF tt[i] IN ('0', '#') THEN out := out || slots[i];
      ELSIF tt[i] IN ('L', '%') THEN out := out || tx[i];
      END IF;
    ELSIF i = point_at THEN out := out || '.';
    ELSIF i < mant_end THEN
      IF tt[i] IN ('0', '#') THEN
        IF frac_index < frac_shown THEN out := out || substr(frac, frac_index + 1, 1); END IF;
        frac_index := frac_index + 1;
      ELSIF tt[i] IN ('L', '%') THEN out := out || tx[i];
      END IF;
    ELSIF i = exp_at THEN
      places := 0; j := i + 1;
      WHILE j <= n AND tt[j] IN ('0', '#') LOOP places := places + 1; j := j + 1; END LOOP;
      out := out || left(tx[i], 1) || CASE WHEN exponent < 0 THEN '-' WHEN substr(tx[i], 2, 1) = '+' THEN '+' ELSE '' END
             || lpad(abs(exponent)::text, greatest(places, length(abs(exponent)::text)), '0');
      i := j - 1;
    ELSIF tt[i] IN ('L', '%') THEN out := out || tx[i];
    END IF;
    i := i + 1;
  END LOOP;
  RETURN out;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format_number(v double precision, sections text[]) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE d record := jet_decimal(v);
BEGIN
  IF v = 0 AND array_length(sections, 1) >= 3 AND sections[3] <> '' THEN
    RETURN jet_format_number_section('', 0, sections[3]);
  END IF;
  IF v < 0 AND array_length(sections, 1) >= 2 AND sections[2] <> '' THEN
    RETURN jet_format_number_section(d.digits, d.point, sections[2]);
  END IF;
  RETURN CASE WHEN v < 0 THEN '-' ELSE '' END || jet_format_number_section(d.digits, d.point, sections[1]);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_two(x integer, width integer) RETURNS text LANGUAGE sql IMMUTABLE AS
$f$ SELECT CASE WHEN width = 2 AND x < 10 THEN '0' || x ELSE x::text END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format_date(s double precision, section text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE tt text[] := '{}'; tw integer[] := '{}'; tx text[] := '{}'; i integer := 1; c text; lc text; n integer;
  close integer; d date := jet_date_of(s); t integer := jet_time_of(s); twelve boolean := false; out text := '';
  h integer; p integer; q integer; k integer; w integer;
  month_names text[] := ARRAY['一月','二月','三月','四月','五月','六月','七月','八月','九月','十月','十一月','十二月'];
  day_names text[] := ARRAY['星期日','星期一','星期二','星期三','星期四','星期五','星期六'];
  short_days text[] := ARRAY['周日','周一','周二','周三','周四','周五','周六'];
BEGIN
  WHILE i <= length(section) LOOP
    c := substr(section, i, 1);
    lc := lower(c);
    n := length(substring(substr(section, i) from '^(?:' || CASE WHEN lc ~ '[a-z]' THEN '[' || lc || upper(lc) || ']' ELSE 'x(?!x)' END || ')*'));
    IF c = '"' THEN
      close := strpos(substr(section, i + 1), '"');
      IF close = 0 THEN close := length(section) - i + 1; END IF;
      tt := tt || 'L'::text; tw := tw || 1; tx := tx || substr(section, i + 1, close - 1);
      i := i + close;
    ELSIF c = '\' THEN
      IF i < length(section) THEN tt := tt || 'L'::text; tw := tw || 1; tx := tx || substr(section, i + 1, 1); END IF;
      i := i + 1;
    ELSIF upper(substr(section, i, 5)) = 'AM/PM' THEN tt := tt || 'A'::text; tw := tw || 5; tx := tx || substr(section, i, 5); i := i + 4;
    ELSIF upper(substr(section, i, 4)) = 'AMPM' THEN tt := tt || 'A'::text; tw := tw || 4; tx := tx || substr(section, i, 4); i := i + 3;
    ELSIF upper(substr(section, i, 3)) = 'A/P' THEN tt := tt || 'A'::text; tw := tw || 3; tx := tx || substr(section, i, 3); i := i + 2;
    ELSIF lc = 'd' THEN
      tt := tt || CASE WHEN n >= 6 THEN 'LD' WHEN n = 5 THEN 'SD' WHEN n >= 3 THEN 'W' ELSE 'd' END;
      tw := tw || least(n, 6); tx := tx || ''::text; i := i + least(n, 6) - 1;
    ELSIF lc = 'w' THEN
      tt := tt || CASE WHEN n >= 2 THEN 'WW' ELSE 'W' END; tw := tw || 1; tx := tx || ''::text; i := i + least(n, 2) - 1;
    ELSIF lc = 'm' THEN tt := tt || 'm'::text; tw := tw || least(n, 4); tx := tx || ''::text; i := i + least(n, 4) - 1;
    ELSIF lc = 'n' THEN tt := tt || 'n'::text; tw := tw || least(n, 2); tx := tx || ''::text; i := i + least(n, 2) - 1;
    ELSIF lc = 'q' THEN tt := tt || 'q'::text; tw := tw || 1; tx := tx || ''::text;
    ELSIF lc = 'y' THEN
      tt := tt || CASE WHEN n >= 2 THEN 'y' ELSE 'Y' END; tw := tw || CASE WHEN n >= 4 THEN 4 WHEN n >= 2 THEN 2 ELSE 1 END;
      tx := tx || ''::text; i := i + CASE WHEN n >= 4 THEN 4 WHEN n >= 2 THEN 2 ELSE 1 END - 1;
    ELSIF lc = 'h' THEN tt := tt || 'h'::text; tw := tw || least(n, 2); tx := tx || ''::text; i := i + least(n, 2) - 1;
    ELSIF lc = 's' THEN tt := tt || 's'::text; tw := tw || least(n, 2); tx := tx || ''::text; i := i + least(n, 2) - 1;
    ELSIF lc = 't' AND n >= 5 THEN tt := tt || 'LT'::text; tw := tw || 5; tx := tx || ''::text; i := i + 4;
    ELSIF lc = 'c' THEN tt := tt || 'c'::text; tw := tw || 1; tx := tx || ''::text;
    ELSE tt := tt || 'L'::text; tw := tw || 1; tx := tx || c;
    END IF;
    i := i + 1;
  END LOOP;
  n := coalesce(array_length(tt, 1), 0);
  -- "m" right after an hour, or right before a second, is the minute.
  FOR k IN 1 .. n LOOP
    CONTINUE WHEN tt[k] <> 'm' OR tw[k] > 2;
    p := k - 1;
    WHILE p >= 1 AND tt[p] = 'L' LOOP p := p - 1; END LOOP;
    q := k + 1;
    WHILE q <= n AND tt[q] = 'L' LOOP q := q + 1; END LOOP;
    IF (p >= 1 AND tt[p] = 'h') OR (q <= n AND tt[q] = 's') THEN tt[k] := 'n'; END IF;
  END LOOP;
  twelve := 'A' = ANY (tt);
  FOR k IN 1 .. n LOOP
    w := tw[k];
    out := out || CASE tt[k]
      WHEN 'L' THEN tx[k]
      WHEN 'd' THEN jet_two(extract(day FROM d)::integer, w)
      WHEN 'W' THEN CASE WHEN w = 1 THEN (extract(dow FROM d)::integer + 1)::text
                         WHEN w = 3 THEN short_days[extract(dow FROM d)::integer + 1]
                         ELSE day_names[extract(dow FROM d)::integer + 1] END
      WHEN 'WW' THEN jet_datepart_serial('ww', s)::text
      WHEN 'm' THEN CASE WHEN w >= 3 THEN month_names[extract(month FROM d)::integer]
                         ELSE jet_two(extract(month FROM d)::integer, w) END
      WHEN 'n' THEN jet_two(t / 60 % 60, w)
      WHEN 'q' THEN ((extract(month FROM d)::integer - 1) / 3 + 1)::text
      WHEN 'y' THEN CASE WHEN w = 4 THEN extract(year FROM d)::text ELSE lpad((extract(year FROM d)::integer % 100)::text, 2, '0') END
      WHEN 'Y' THEN extract(doy FROM d)::text
      WHEN 'h' THEN jet_two(CASE WHEN twelve THEN CASE WHEN t / 3600 % 12 = 0 THEN 12 ELSE t / 3600 % 12 END ELSE t / 3600 END, w)
      WHEN 's' THEN jet_two(t % 60, w)
      WHEN 'A' THEN CASE WHEN w = 4 THEN CASE WHEN t >= 43200 THEN '下午' ELSE '上午' END
                         WHEN w = 5 THEN CASE WHEN t >= 43200 THEN substr(tx[k], 4, 2) ELSE left(tx[k], 2) END
                         ELSE CASE WHEN t >= 43200 THEN substr(tx[k], 3, 1) ELSE left(tx[k], 1) END END
      WHEN 'SD' THEN jet_format_date(s, 'yyyy-m-d')
      WHEN 'LD' THEN jet_format_date(s, 'yyyy年m月d日')
      WHEN 'LT' THEN jet_format_date(s, 'h:mm:ss')
      WHEN 'c' THEN jet_general_date(s)
    END;
  END LOOP;
  RETURN out;
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format_text(v text, section text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $f$
DECLARE ph text[] := '{}'; tx text[] := '{}'; i integer := 1; c text; close integer; upper_case boolean := false;
  lower_case boolean := false; ltr boolean := false; places integer := 0; t text; out text := ''; nxt integer;
  seen integer := 0; n integer; k integer; piece text;
BEGIN
  WHILE i <= length(section) LOOP
    c := substr(section, i, 1);
    IF c = '"' THEN
      close := strpos(substr(section, i + 1), '"');
      IF close = 0 THEN close := length(section) - i + 1; END IF;
      ph := ph || ''::text; tx := tx || substr(section, i + 1, close - 1);
      i := i + close;
    ELSIF c = '\' THEN
      IF i < length(section) THEN ph := ph || ''::text; tx := tx || substr(section, i + 1, 1); END IF;
      i := i + 1;
    ELSIF c IN ('@', '&') THEN ph := ph || c; tx := tx || ''::text; places := places + 1;
    ELSIF c = '>' THEN upper_case := true;
    ELSIF c = '<' THEN lower_case := true;
    ELSIF c = '!' THEN ltr := true;
    ELSE ph := ph || ''::text; tx := tx || c;
    END IF;
    i := i + 1;
  END LOOP;
  t := CASE WHEN upper_case THEN upper(v COLLATE "und-x-icu") WHEN lower_case THEN lower(v COLLATE "und-x-icu") ELSE v END;
  n := coalesce(array_length(ph, 1), 0);
  IF places = 0 THEN
    RETURN CASE WHEN t = '' THEN array_to_string(tx, '') ELSE t END;
  END IF;
  nxt := CASE WHEN ltr THEN 0 ELSE length(t) END;
  FOR j IN 0 .. n - 1 LOOP
    k := CASE WHEN ltr THEN j + 1 ELSE n - j END;
    CONTINUE WHEN ph[k] = '';
    seen := seen + 1;
    piece := '';
    IF ltr THEN
      IF seen = places THEN piece := substr(t, nxt + 1); nxt := length(t);
      ELSIF nxt < length(t) THEN piece := substr(t, nxt + 1, 1); nxt := nxt + 1;
      END IF;
    ELSE
      IF seen = places THEN piece := left(t, nxt); nxt := 0;
      ELSIF nxt > 0 THEN piece := substr(t, nxt, 1); nxt := nxt - 1;
      END IF;
    END IF;
    IF piece = '' AND ph[k] = '@' THEN piece := ' '; END IF;
    tx[k] := piece;
  END LOOP;
  RETURN array_to_string(tx, '');
END $f$)sql",
    R"sql(-- Format of a value known as a number (v) or as a text (t), the other Null.
CREATE OR REPLACE FUNCTION jet_format_value(v double precision, t text, pattern text) RETURNS text LANGUAGE plpgsql STABLE AS $f$
DECLARE key text := lower(btrim(pattern)); shown text := coalesce(t, jet_general(v, 15, true)); num double precision := v;
  serial double precision; effective text; sections text[]; kind text;
BEGIN
  IF pattern IS NULL OR pattern = '' THEN RETURN shown; END IF;
  IF t IS NOT NULL THEN
    BEGIN
      num := jet_number(t);
    EXCEPTION WHEN raise_exception THEN
      num := NULL;
    END;
    serial := jet_date_text(t);
    IF serial IS NULL AND num IS NOT NULL AND jet_serial_in_range(num) THEN serial := num; END IF;
  ELSIF jet_serial_in_range(v) THEN
    serial := v;
  END IF;
  IF key = 'general number' THEN RETURN CASE WHEN num IS NULL THEN shown ELSE jet_general(num, 15, true) END; END IF;
  IF key IN ('yes/no', 'true/false', 'on/off') THEN
    IF num IS NULL THEN RETURN shown; END IF;
    RETURN CASE key WHEN 'yes/no' THEN CASE WHEN num = 0 THEN 'No' ELSE 'Yes' END
                    WHEN 'true/false' THEN CASE WHEN num = 0 THEN 'False' ELSE 'True' END
                    ELSE CASE WHEN num = 0 THEN 'Off' ELSE 'On' END END;
  END IF;
  IF key = 'general date' THEN RETURN CASE WHEN serial IS NULL THEN shown ELSE jet_general_date(serial) END; END IF;
  effective := CASE key WHEN 'currency' THEN '¥#,##0.00;¥-#,##0.00' WHEN 'fixed' THEN '0.00' WHEN 'standard' THEN '#,##0.00'
    WHEN 'percent' THEN '0.00%' WHEN 'scientific' THEN '0.00E+00' WHEN 'long date' THEN 'yyyy年m月d日'
    WHEN 'medium date' THEN 'yy-mm-dd' WHEN 'short date' THEN 'yyyy-m-d' WHEN 'long time' THEN 'h:mm:ss'
    WHEN 'medium time' THEN 'hh:mm AMPM' WHEN 'short time' THEN 'hh:mm' ELSE pattern END;
  sections := jet_format_sections(effective);
  kind := jet_format_kind(effective);
  IF kind = 'n' THEN RETURN CASE WHEN num IS NULL THEN shown ELSE jet_format_number(num, sections) END; END IF;
  IF kind = 'd' THEN RETURN CASE WHEN serial IS NULL THEN shown ELSE jet_format_date(serial, sections[1]) END; END IF;
  RETURN jet_format_text(shown, sections[1]);
END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format(v double precision, pattern text) RETURNS text LANGUAGE sql STABLE AS
$f$ SELECT CASE WHEN v IS NOT NULL THEN jet_format_value(v, NULL, pattern) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format(t text, pattern text) RETURNS text LANGUAGE sql STABLE AS
$f$ SELECT CASE WHEN t IS NOT NULL THEN jet_format_value(NULL, t, pattern) END $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format(t bpchar, pattern text) RETURNS text LANGUAGE sql STABLE AS
$f$ SELECT jet_format(jet_keep(t), pattern) $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format(v double precision) RETURNS text LANGUAGE sql STABLE AS $f$ SELECT jet_format(v, '') $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format(t text) RETURNS text LANGUAGE sql STABLE AS $f$ SELECT jet_format(t, '') $f$)sql",
    R"sql(CREATE OR REPLACE FUNCTION jet_format(t bpchar) RETURNS text LANGUAGE sql STABLE AS $f$ SELECT jet_format(jet_keep(t), '') $f$)sql",
};

}  // namespace

// Hands out the SQL in array order, and that order is a dependency order the caller has to keep.
// PostgreSQL by default checks the body of a LANGUAGE sql function when it is created, so what it
// calls must already exist: jet_todouble comes before jet_cbool, jet_truth before the minus
// operator built on it, and jet_first_step before the aggregate jet_first. PL/pgSQL bodies look up
// the functions they call only when run, so they are less strict. Names are unqualified and the
// existence tests ask current_schema(), so the connection's first schema decides where everything
// is made.
QStringList serverFunctionDefinitions() {
    // The list is built anew on each call, so a caller may change its copy without touching the
    // array. When an entry is edited, remember that CREATE OR REPLACE FUNCTION refuses a new
    // return type for an existing argument list, and that changed argument types add a second
    // overload beside the old one. A database that already holds the earlier function then fails
    // on the statement or keeps both forms, and a call that matches both can become ambiguous.
    QStringList out;
    // The loop takes its bounds from the array, so a new entry needs no count kept in step. The
    // bytes must be read as UTF-8 because the SQL holds characters beyond ASCII, such as the month
    // names and the yen sign. Read as Latin-1, the three bytes of 年 would become three characters,
    // and the pattern in jet_date_text would no longer match a text like "2024年3月5日". One array
    // entry becomes one list element, even when a DO block inside it creates many functions.
    for (const char* d : kDefinitions) out << QString::fromUtf8(d);
    // Each element has to reach the server whole. Function bodies and DO blocks hold semicolons
    // between their dollar quotes, and jet_format_sections even compares a character with ';', so
    // cutting the text at semicolons would break the statements. The text is not a template for
    // QString::arg either: the DO blocks that generate overloads contain "%1$s" and "%2$s" for
    // PostgreSQL's own format(), and arg() would replace the "%1" in them.
    return out;
}

}  // namespace dao::detail
