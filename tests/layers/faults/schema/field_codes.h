#pragma once
// The constants' header holds the codes it names: not a fault.
inline constexpr char goodsCode[] = "T5";
