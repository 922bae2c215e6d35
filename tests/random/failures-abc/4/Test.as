package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public function Test()
		{
			super();
			this.state = 5;
			try
			{
				trace("r5 " + work());
			}
			catch(e:*)
			{
				trace("x5 " + e);
			}
			trace("state " + this.state);
			this.state = 1;
			try
			{
				trace("r6 " + work());
			}
			catch(e:*)
			{
				trace("x6 " + e);
			}
			trace("state " + this.state);
			this.state = 3;
			try
			{
				trace("r7 " + work());
			}
			catch(e:*)
			{
				trace("x7 " + e);
			}
			trace("state " + this.state);
			trace("end");
		}

		public function work() : int
		{
			var _loc_1:int = 8;
			var _loc_2:int = 6;
			var _loc_3:int = 8;
			while(true)
			{
				_loc_3--;
				if(_loc_3 > 0)
				{
					trace((("work b0 " + _loc_1) + " ") + _loc_2);
					switch(this.state)
					{
					case 0:
						trace((("work b1 " + _loc_1) + " ") + _loc_2);
						_loc_1 = _loc_1 ^ 12;
						this.state = 3;
						break;
					case 1:
						try
						{
							trace((("work b2 " + _loc_1) + " ") + _loc_2);
							_loc_1 = _loc_1 + 2;
							continue;
							trace((("work b3 " + _loc_1) + " ") + _loc_2);
							_loc_2 = _loc_2 + 0;
							_loc_2--;
							this.state = 2;
							continue;
							trace((("work b4 " + _loc_1) + " ") + _loc_2);
							this.state = 4;
						}
					}
				}
			}
			trace((("work b5 " + _loc_1) + " ") + _loc_2);
			_loc_1--;
			throw 107;
			while(true)
			{
				_loc_3--;
				if(_loc_3 <= 0)
				{
					break;
				}
				trace((("work b6 " + _loc_1) + " ") + _loc_2);
				_loc_2 = _loc_2 - _loc_1;
				return _loc_2;
				catch(e:*)
				{
					trace("work h7 " + e);
				}
			}
			trace((("work fuel " + _loc_1) + " ") + _loc_2);
			return _loc_1;
		}
	}
}
