// Closures made inside catch blocks and loops that capture the caught error, loop locals and a counter shared with finally.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var reporters:Array = [];

        public function Test() {
            var codes:Array = [0, 3, -1, 8];
            var cleanups:int = 0;
            for each (var c:int in codes) {
                try {
                    if (c < 0) throw new RangeError("negative " + c, 900);
                    if (c > 5) throw new ArgumentError("large " + c, 901);
                    reporters.push(function():String { return "ok " + c; });
                } catch (e:RangeError) {
                    var saved:Error = e;
                    reporters.push(function():String { return "range(" + saved.errorID + ") " + saved.message; });
                } catch (e:Error) {
                    reporters.push(function():String { return e.name + ": " + e.message + " after " + cleanups; });
                } finally {
                    cleanups++;
                }
            }
            for (var i:int = 0; i < reporters.length; i++) trace(i + " " + reporters[i]());
            trace("cleanups " + cleanups);
            var retry:Function = makeRetry(3);
            trace(retry() + " " + retry() + " " + retry() + " " + retry());
        }

        private function makeRetry(max:int):Function {
            var tries:int = 0;
            return function():String {
                try {
                    tries++;
                    if (tries < max) throw new Error("try " + tries);
                    return "success at " + tries;
                } catch (err:Error) {
                    var describe:Function = function():String { return "failed(" + err.message + ")"; };
                    return describe();
                }
                return "unreached";
            };
        }
    }
}
