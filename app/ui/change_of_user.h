#pragma once
// The change of user from the main window's file menu.

namespace biz {

class Session;

// 用其他身份登录(&R): shows the login dialog again. A good log-in makes its user current; the task
// that is open stays only when the new user holds its right. A failed one ends the program.
void ChongXinDengLu(Session& session);

}  // namespace biz
