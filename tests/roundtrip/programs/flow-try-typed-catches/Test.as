// Several typed catch clauses on one try, chosen by the thrown error's class, plus a catch-all and a custom error class.
package {
    import flash.display.Sprite;
    import errors.QuotaError;

    public class Test extends Sprite {
        public function Test() {
            for (var i:int = 0; i < 7; i++) {
                trace(i + " " + attempt(i));
            }
            try {
                var o:Object = null;
                o.missing();
            } catch (e:TypeError) {
                trace("null call " + e.errorID);
            }
            try {
                throw new QuotaError(7);
            } catch (qe:QuotaError) {
                trace("quota " + qe.used + " " + qe.message + " " + (qe is Error));
            }
        }

        private function attempt(n:int):String {
            var where:String = "start";
            try {
                where = "try";
                fail(n);
                where = "no throw";
            } catch (e:RangeError) {
                return "range " + e.message;
            } catch (e:QuotaError) {
                where = "quota " + e.used;
            } catch (e:TypeError) {
                where = "type " + e.errorID;
            } catch (e:Error) {
                where = "error " + e.name;
            } catch (e:*) {
                where = "other " + e;
            }
            return where;
        }

        private function fail(n:int):void {
            switch (n) {
                case 0: return;
                case 1: throw new RangeError("too far");
                case 2: throw new QuotaError(n * 10);
                case 3: var x:* = undefined; x.foo(); break;
                case 4: throw new ArgumentError("bad arg");
                case 5: throw "just a string";
                default: throw n;
            }
        }
    }
}
