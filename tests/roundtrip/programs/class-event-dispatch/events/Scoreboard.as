package events {
    import flash.events.EventDispatcher;

    public class Scoreboard extends EventDispatcher {
        private var score:int = 0;

        public function add(points:int):Boolean {
            var ev:ScoreEvent = new ScoreEvent(ScoreEvent.CHANGED, points, score + points, true);
            if (dispatchEvent(ev)) {
                score += points;
                return true;
            }
            return false;
        }

        public function reset():void {
            score = 0;
            dispatchEvent(new ScoreEvent(ScoreEvent.RESET, 0, 0));
        }

        public function get value():int {
            return score;
        }
    }
}
